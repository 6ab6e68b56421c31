// The "EDIT" class: a one-line field over QLineEdit. Its limit counts bytes, and text that was set
// and not edited since reads back as exactly the bytes it was set with, valid UTF-8 or not. Edited
// text goes back in the encoding it was set in (UTF-8 or the legacy code page) when it fits it,
// else UTF-8.
#pragma once

#include "user32/controls/ControlFactory.h"
#include "user32/Window.h"

class QLineEdit;

namespace winapi {

class TextLimitValidator;

class EditControl : public Window {
public:
  EditControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::string text() const override;
  void setText(const std::string& bytes) override;

private:
  QLineEdit* lineEdit() const;

  TextLimitValidator* m_validator;
  std::string m_setBytes;
  bool m_edited = false;
  bool m_readAsLegacy = false;
};

Window* makeEditControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

}  // namespace winapi
