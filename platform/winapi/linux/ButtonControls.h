// The "BUTTON" class in its three kinds as BS_ styles choose them: push buttons, check boxes and
// group boxes. A push button's text keeps its & mnemonic, so Alt and the letter click it.
#pragma once

#include "ControlFactory.h"
#include "Window.h"

namespace winapi {

class PushButtonControl : public Window {
public:
  PushButtonControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget);

  bool isDefault() const;
  std::string text() const override;
  void setText(const std::string& bytes) override;
};

// BS_CHECKBOX only changes through BM_SETCHECK; BS_AUTOCHECKBOX also toggles when clicked.
class CheckBoxControl : public Window {
public:
  CheckBoxControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::string text() const override;
  void setText(const std::string& bytes) override;
};

class GroupBoxControl : public Window {
public:
  GroupBoxControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget);

  std::string text() const override;
  void setText(const std::string& bytes) override;
};

Window* makeButtonControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget);

}  // namespace winapi
