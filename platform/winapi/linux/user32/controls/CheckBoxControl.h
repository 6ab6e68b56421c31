// The "BUTTON" class's check boxes.
#pragma once

#include "user32/controls/ControlFactory.h"
#include "user32/Window.h"

namespace winapi {

// BS_CHECKBOX only changes through BM_SETCHECK; BS_AUTOCHECKBOX also toggles when clicked.
class CheckBoxControl : public Window {
public:
  CheckBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::string text() const override;
  void setText(const std::string& bytes) override;
  QString indicatorSpeech() const override;
};

}  // namespace winapi
