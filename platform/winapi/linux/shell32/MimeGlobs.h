// Every glob pattern the MIME database may match names with, and perhaps a few more: read from the
// files the database itself reads, since QMimeType::globPatterns() parses every type's XML and
// keeps megabytes of translated comments. Only where those files leave a doubt is the database
// asked after all.
#pragma once

#include <QStringList>

class QMimeDatabase;

namespace winapi {

QStringList mimeGlobPatterns(const QMimeDatabase& mimeTypes);

}  // namespace winapi
