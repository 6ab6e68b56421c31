#include "shell32/MimeGlobs.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>

namespace winapi {
namespace {

// globs2, which update-mime-database writes beside mime.cache: lines "weight:type:pattern[:flags]".
// A pattern holding a colon is taken both whole and cut at its last one: an extra pattern only
// costs full look-ups.
bool readGlobsFile(const QString& path, QStringList& patterns) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'#')) continue;
    const qsizetype typeEnd = line.indexOf(u':', line.indexOf(u':') + 1);
    if (typeEnd < 0) continue;
    const QString pattern = line.mid(typeEnd + 1);
    patterns += pattern;
    if (pattern.contains(u':')) patterns += pattern.left(pattern.lastIndexOf(u':'));
  }
  return true;
}

// A folder without a cache is read from its packages/*.xml: their <glob pattern="..."/> elements.
bool readPackages(const QString& mimeFolder, QStringList& patterns) {
  const QDir packages(mimeFolder + "/packages");
  for (const QString& name : packages.entryList({"*.xml"}, QDir::Files)) {
    QFile file(packages.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&file);
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd())
      if (xml.isStartElement() && xml.name() == u"glob") patterns += xml.attributes().value("pattern").toString();
    if (xml.hasError()) return false;
  }
  return true;
}

bool usesCaches() { return qEnvironmentVariableIsEmpty("QT_NO_MIME_CACHE"); }

bool readFolder(const QString& mimeFolder, QStringList& patterns) {
  if (usesCaches() && QFile::exists(mimeFolder + "/mime.cache")) return readGlobsFile(mimeFolder + "/globs2", patterns);
  return readPackages(mimeFolder, patterns);
}

}  // namespace

QStringList mimeGlobPatterns(const QMimeDatabase& mimeTypes) {
  const QStringList folders =
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "mime", QStandardPaths::LocateDirectory);
  // Without the freedesktop.org package anywhere, the database falls back on a copy built into Qt.
  bool complete = std::any_of(folders.begin(), folders.end(), [](const QString& folder) {
    return QFile::exists(folder + "/packages/freedesktop.org.xml");
  });
  QStringList patterns;
  for (const QString& folder : folders) complete = complete && readFolder(folder, patterns);
  if (complete) return patterns;
  patterns.clear();
  for (const QMimeType& type : mimeTypes.allMimeTypes()) patterns += type.globPatterns();
  return patterns;
}

}  // namespace winapi
