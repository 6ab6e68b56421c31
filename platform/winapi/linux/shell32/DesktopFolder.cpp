// The desktop folder: SHGetSpecialFolderLocation hands out an item identifier list that, on
// Linux, carries the folder's path; SHGetPathFromIDList reads it back.
#include <shlobj.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

namespace {

// The XDG desktop directory (it follows HOME and XDG_DESKTOP_DIR in user-dirs.dirs). Desktops
// without one show the home folder there, and so does this.
QByteArray desktopPath() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (path.isEmpty() || !QDir(path).exists()) path = QDir::homePath();
  return QFile::encodeName(QDir::cleanPath(path));
}

// One item holding the path and its NUL, then the empty item that ends every list.
LPITEMIDLIST makeIdList(const QByteArray& path) {
  const std::size_t itemSize = sizeof(WORD) + static_cast<std::size_t>(path.size()) + 1;
  auto* bytes = static_cast<BYTE*>(std::calloc(1, itemSize + sizeof(WORD)));
  if (!bytes) return nullptr;
  const WORD cb = static_cast<WORD>(itemSize);
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof cb, path.constData(), static_cast<std::size_t>(path.size()));
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

}  // namespace

HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* idList) {
  if (!idList) return E_FAIL;
  *idList = nullptr;
  if (folder != CSIDL_DESKTOP && folder != CSIDL_DESKTOPDIRECTORY) return E_FAIL;
  const QByteArray path = desktopPath();
  if (path.size() >= MAX_PATH) return E_FAIL;
  *idList = makeIdList(path);
  return *idList ? S_OK : E_FAIL;
}

BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path) {
  if (!path) return FALSE;
  path[0] = '\0';
  if (!idList) return FALSE;
  WORD cb = 0;
  std::memcpy(&cb, idList, sizeof cb);
  const std::size_t length = cb > sizeof cb ? cb - sizeof cb - 1 : 0;
  if (length == 0 || length >= MAX_PATH) return FALSE;
  std::memcpy(path, reinterpret_cast<const BYTE*>(idList) + sizeof cb, length);
  path[length] = '\0';
  return TRUE;
}

void WINAPI CoTaskMemFree(LPVOID memory) { std::free(memory); }
