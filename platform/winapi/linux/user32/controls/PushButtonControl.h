// The "BUTTON" class's push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON). The text keeps its &
// mnemonic, so Alt and the letter click the button.
#pragma once

#include "user32/controls/ControlFactory.h"
#include "user32/Window.h"

namespace winapi {

class PushButtonControl : public Window {
public:
  PushButtonControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

  bool isPushButton() const override { return true; }
  bool isDefaultPushButton() const override;
  std::string text() const override;
  void setText(const std::string& bytes) override;
};

}  // namespace winapi
