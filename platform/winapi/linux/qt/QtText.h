// Narrow text of the Windows services is UTF-8 where the bytes are valid UTF-8 and Windows-1252
// (what the Windows build writes on Western systems) otherwise; Qt shows QStrings.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "Windows1252.h"

namespace winapi {

inline QString fromBytes(std::string_view bytes) {
  const std::string utf8 = velmora::Windows1252::narrowToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString fromBytes(const char* bytes) { return fromBytes(std::string_view(bytes ? bytes : "")); }

inline std::string toBytes(const QString& text) {
  QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Text goes back in Windows-1252 when it was read so and every character has a byte there.
inline std::string toBytes(const QString& text, bool preferWindows1252) {
  std::string utf8 = toBytes(text);
  if (preferWindows1252) {
    if (std::optional<std::string> bytes = velmora::Windows1252::fromUtf8(utf8)) return *bytes;
  }
  return utf8;
}

}  // namespace winapi
