// A combo box control: thin wrappers over the CB_ messages.
#pragma once

#include "Wnd.h"

class CComboBox : public CWnd {
public:
  void ResetContent();
  int AddString(const char* text);
  int SetCurSel(int index);
  int GetCount() const;
  int GetLBTextLen(int index) const;
  void GetLBText(int index, CString& text) const;
  // The width of the dropped-down list in pixels; never less than the box's own.
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
};
