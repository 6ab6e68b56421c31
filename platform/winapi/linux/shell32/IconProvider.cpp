/*
 * Turns an object kind or a file name into a kept icon handle. Both routes end in shared(), which
 * tries theme names in order, then Qt's style, and keeps the result under a string key. A file
 * name is first reduced to its deciding ending, so that a second map can answer before the MIME
 * database is asked.
 */
#include "shell32/IconProvider.h"

#include "qt/Application.h"
#include "shell32/MimeGlobs.h"
#include "user32/Icon.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace winapi {
namespace {

constexpr const char* kFallbackTheme = "Adwaita";

// Without a desktop session Qt has no theme; the program should still show real icons.
void chooseTheme() {
  const QString configured = QIcon::themeName();
  // hicolor is only the base that icon themes fall back on, so it counts as no theme. A real theme
  // stays in charge, and the fallback just fills the names it lacks.
  if (configured.isEmpty() || configured == "hicolor") QIcon::setThemeName(kFallbackTheme);
  else QIcon::setFallbackThemeName(kFallbackTheme);
}

struct ShellIconNames {
  ShellIcon kind;
  const char* key;
  const char* themeName;
  QStyle::StandardPixmap standard;
};

constexpr ShellIconNames kShellIcons[] = {
    {ShellIcon::Folder, "folder", "folder", QStyle::SP_DirIcon},
    {ShellIcon::OpenFolder, "folder-open", "folder-open", QStyle::SP_DirOpenIcon},
    {ShellIcon::Drive, "drive", "drive-harddisk", QStyle::SP_DriveHDIcon},
    {ShellIcon::Desktop, "desktop", "user-desktop", QStyle::SP_DesktopIcon},
    {ShellIcon::Computer, "computer", "computer", QStyle::SP_ComputerIcon},
};

}  // namespace

IconProvider& IconProvider::instance() {
  static IconProvider provider;
  return provider;
}

IconProvider::IconProvider() {
  ensureApplication();
  chooseTheme();
}

HICON IconProvider::shared(const std::string& key, const QStringList& themeNames,
                           QStyle::StandardPixmap standardPixmap) {
  return m_icons.get(key, [&] {
    QIcon icon;
    // The first name that yields an icon wins, so callers list the most specific one first.
    for (const QString& name : themeNames)
      if (icon.isNull()) icon = QIcon::fromTheme(name);
    if (icon.isNull()) icon = QApplication::style()->standardIcon(standardPixmap);
    return makeIcon(icon);
  });
}

HICON IconProvider::sharedIcon(ShellIcon kind) {
  for (const ShellIconNames& names : kShellIcons)
    if (names.kind == kind) return shared(names.key, {names.themeName}, names.standard);
  return nullptr;
}

HICON IconProvider::sharedIconForFileName(const std::string& name) {
  if (!m_nameKeys) m_nameKeys.emplace(mimeGlobPatterns(m_mimeTypes));
  const std::optional<std::string> key = m_nameKeys->keyOf(name);
  // Without a key the result must not be stored for other names, but shared() still keeps the icon
  // by MIME type.
  if (!key) return lookUpFileName(name);
  auto found = m_iconsByNameKey.find(*key);
  if (found == m_iconsByNameKey.end()) found = m_iconsByNameKey.emplace(*key, lookUpFileName(name)).first;
  return found->second;
}

HICON IconProvider::lookUpFileName(const std::string& name) {
  const QMimeType type = m_mimeTypes.mimeTypeForFile(QString::fromUtf8(name), QMimeDatabase::MatchExtension);
  // The prefix keeps MIME type names apart from the plain keys of kShellIcons, which live in the
  // same cache.
  return shared("mime:" + type.name().toStdString(), {type.iconName(), type.genericIconName(), "text-x-generic"},
                QStyle::SP_FileIcon);
}

}  // namespace winapi
