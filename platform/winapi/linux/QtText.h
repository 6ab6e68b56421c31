// Narrow text of the Windows services is UTF-8 bytes; Qt shows QStrings.
#pragma once

#include <QString>

#include <string>

namespace winapi {

inline QString fromBytes(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline QString fromBytes(const char* bytes) { return QString::fromUtf8(bytes ? bytes : ""); }

inline std::string toBytes(const QString& text) {
  QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace winapi
