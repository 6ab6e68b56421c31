#include "EditText.h"

// The Linux services read narrow text as UTF-8 or in the legacy code page and write it back in
// the same.
void EditText::Set(HWND control, const CString& text) { ::SetWindowText(control, text); }

CString EditText::Get(HWND control) {
  CString text;
  const int length = ::GetWindowTextLength(control);
  const int copied = ::GetWindowText(control, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer(copied > 0 ? copied : 0);
  return text;
}
