#include "EditText.h"

#include <string>

#include "CodePage.h"
#include "Utf8.h"

namespace {

// Marks a control whose text was set from bytes in the legacy code page.
constexpr const char* kReadAsLegacy = "velmora.legacy";

CString windowText(HWND control) {
  CString text;
  const int length = ::GetWindowTextLength(control);
  const int copied = ::GetWindowText(control, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer(copied > 0 ? copied : 0);
  return text;
}

}  // namespace

// With UTF-8 as the narrow code page (the manifest's setting), bytes that are not UTF-8, such as
// tags older versions wrote in the code page of the user's locale, would show as U+FFFD and go
// back so. They show in their reading in that code page and go back in it when the text still
// fits, as on Linux.
void EditText::Set(HWND control, const CString& text) {
  const std::string bytes(text);
  const bool legacy = ::GetACP() == CP_UTF8 && !velmora::Utf8::isValid(bytes);
  if (legacy)
    ::SetProp(control, kReadAsLegacy, reinterpret_cast<HANDLE>(1));
  else
    ::RemoveProp(control, kReadAsLegacy);
  ::SetWindowText(control, legacy ? velmora::CodePage::user().toUtf8(bytes).c_str() : static_cast<const char*>(text));
}

CString EditText::Get(HWND control) {
  const CString text = windowText(control);
  const bool legacy = ::GetProp(control, kReadAsLegacy) != nullptr;
  return CString(velmora::CodePage::user().narrowFromUtf8(std::string(text), legacy).c_str());
}
