#include "FileFacts.h"

#include "WidePath.h"
#include "WindowsErrno.h"

#include <windows.h>

namespace velmora {

bool FileFacts::read(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data)) return failWithLastError();
  const DWORD attributes = data.dwFileAttributes;
  m_kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? Kind::Folder
           : attributes & FILE_ATTRIBUTE_DEVICE  ? Kind::Other
                                                 : Kind::Regular;
  m_readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return true;
}

}  // namespace velmora
