#include "EditText.h"

#include <optional>
#include <string>

#include "Windows1252.h"

namespace {

// Marks a control whose text was set from Windows-1252 bytes.
constexpr const char* kReadAsWindows1252 = "velmora.windows1252";

CString windowText(HWND control) {
  CString text;
  const int length = ::GetWindowTextLength(control);
  const int copied = ::GetWindowText(control, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer(copied > 0 ? copied : 0);
  return text;
}

}  // namespace

// With UTF-8 as the narrow code page (the manifest's setting), bytes that are not UTF-8, such as
// tags older versions wrote in Windows-1252, would show as U+FFFD and go back so. They show in
// their Windows-1252 reading and go back in it when the text still fits, as on Linux.
void EditText::Set(HWND control, const CString& text) {
  const std::string bytes(text);
  const bool legacy = ::GetACP() == CP_UTF8 && !velmora::Windows1252::isValidUtf8(bytes);
  if (legacy)
    ::SetProp(control, kReadAsWindows1252, reinterpret_cast<HANDLE>(1));
  else
    ::RemoveProp(control, kReadAsWindows1252);
  ::SetWindowText(control, legacy ? velmora::Windows1252::toUtf8(bytes).c_str() : static_cast<const char*>(text));
}

CString EditText::Get(HWND control) {
  const CString text = windowText(control);
  if (!::GetProp(control, kReadAsWindows1252)) return text;
  const std::optional<std::string> bytes = velmora::Windows1252::fromUtf8(std::string(text));
  return bytes ? CString(bytes->c_str()) : text;
}
