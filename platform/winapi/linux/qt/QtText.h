// Narrow text of the Windows services is UTF-8 where the bytes are valid UTF-8 and otherwise in
// the legacy code page of the user's locale (what the Windows build writes there); Qt shows
// QStrings.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "CodePage.h"

namespace winapi {

inline QString fromBytes(std::string_view bytes) {
  const std::string utf8 = velmora::CodePage::user().narrowToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString fromBytes(const char* bytes) { return fromBytes(std::string_view(bytes ? bytes : "")); }

inline std::string toBytes(const QString& text) {
  QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Text goes back in the legacy code page when it was read so and every character has bytes there.
inline std::string toBytes(const QString& text, bool readInLegacyCodePage) {
  return velmora::CodePage::user().narrowFromUtf8(toBytes(text), readInLegacyCodePage);
}

}  // namespace winapi
