// The "BUTTON" class's group boxes: a titled frame around other controls.
#pragma once

#include "user32/controls/ControlFactory.h"
#include "user32/Window.h"

namespace winapi {

class GroupBoxControl : public Window {
public:
  GroupBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

  std::string text() const override;
  void setText(const std::string& bytes) override;
};

}  // namespace winapi
