// The shell's icons on Linux: the freedesktop icon theme, chosen for a file by the MIME type of its
// name alone (reading contents is far too slow for large folders), with Qt's standard icons where
// the theme has none. Each look-up is made once and kept, misses included: a theme miss can cost
// milliseconds and Qt repeats it on every call. The handles given out are the kept ones, which
// callers copy (copies share the pixels) rather than destroy. Names whose type depends on the same
// ending share the look-up of the first of them.
#pragma once

#include <windows.h>

#include "shell32/MimeNameKey.h"
#include "user32/IconCache.h"

#include <QMimeDatabase>
#include <QStyle>

#include <optional>
#include <string>
#include <unordered_map>

namespace winapi {

enum class ShellIcon { Folder, OpenFolder, Drive, Desktop, Computer };

class IconProvider {
public:
  static IconProvider& instance();

  HICON sharedIcon(ShellIcon kind);
  HICON sharedIconForFileName(const std::string& name);

private:
  IconProvider();
  HICON shared(const std::string& key, const QStringList& themeNames, QStyle::StandardPixmap standardPixmap);
  HICON lookUpFileName(const std::string& name);

  QMimeDatabase m_mimeTypes;
  // Learnt at the first file name, which most programs never ask about.
  std::optional<MimeNameKey> m_nameKeys;
  IconCache<std::string> m_icons;
  // By MimeNameKey's key: most names need one hash look-up, not a database query. The handles
  // are those of m_icons, which alone destroys them.
  std::unordered_map<std::string, HICON> m_iconsByNameKey;
};

}  // namespace winapi
