// The "STATIC" class: a text label, or with SS_ICON an icon at its own size (32 x 32) whose
// resource the control's text names.
#pragma once

#include "user32/controls/ControlFactory.h"
#include "user32/Window.h"

namespace winapi {

class StaticControl : public Window {
public:
  StaticControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

  std::string text() const override;
  void setText(const std::string& bytes) override;

private:
  bool isIcon() const;
  void showIcon(const std::string& resourceName);

  std::string m_text;
};

// The SS_ kind of a static's style: text alignment, or SS_ICON.
inline DWORD staticKind(DWORD style) { return style & 0x1F; }

Window* makeStaticControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

}  // namespace winapi
