// The "COMBOBOX" class over an editable QComboBox, as CBS_DROPDOWN behaves: entries stay in the
// order they were added, typed text never becomes an entry, and typing clears the selection.
#pragma once

#include "user32/controls/ControlFactory.h"
#include "user32/Window.h"

class QComboBox;

namespace winapi {

class TextLimitValidator;

class ComboBoxControl : public Window {
public:
  ComboBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::string text() const override;
  void setText(const std::string& bytes) override;

private:
  QComboBox* comboBox() const;
  LRESULT addEntry(const char* bytes);
  LRESULT setSelection(WPARAM index);
  LRESULT entryText(WPARAM index, LPARAM buffer) const;
  void fitListToEntry(int index);
  void applyListWidth();
  int droppedWidth() const;
  void showStart();
  void chosenByUser(int index);
  void typedByUser();

  int m_selection = CB_ERR;
  int m_widestEntry = 0;
  int m_droppedWidth = 0;  // CB_SETDROPPEDWIDTH's, in pixels
  TextLimitValidator* m_validator = nullptr;
};

Window* makeComboBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

}  // namespace winapi
