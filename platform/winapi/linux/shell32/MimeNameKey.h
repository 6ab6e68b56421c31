// Which part of a file name decides its MIME type by name, learnt once from the database's glob
// patterns, so that names sharing that part share one look-up: for nearly every name it is the
// last extension (".avi"), for a few a longer ending (".tar.gz"). Names an exact-name or wildcard
// glob may match ("Makefile", "README*", "*.[1-9]") have no key: only the whole name decides.
#pragma once

#include <QStringList>

#include <functional>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace winapi {

class MimeNameKey {
public:
  // From every glob pattern the database may use, and maybe more (see MimeGlobs.h).
  explicit MimeNameKey(const QStringList& globPatterns);

  // The exact bytes of the name's deciding ending ("/" first when that is the whole name), "" for
  // a name without a period that no glob matches; nullopt when the whole name decides.
  std::optional<std::string> keyOf(const std::string& name) const;

private:
  void addPattern(const std::string& pattern);
  bool mayMatchWholeName(const std::string& lowerName) const;
  bool endsWithDotlessEnding(const std::string& lowerName) const;
  std::optional<std::size_t> decidingEndingLength(const std::string& name, const std::string& lowerName) const;

  std::unordered_set<std::string> m_literals;  // "makefile"
  // Cheap tests before the exact ones, as a folder of many names asks for each: the lengths of the
  // literal names by their first byte (bit 63 for 63 and more), and the wildcard globs by their
  // first byte, those that start with a wildcard apart.
  std::array<std::uint64_t, 256> m_literalLengths{};
  std::array<std::vector<std::string>, 256> m_wildcardsByFirstByte;  // "readme*" under 'r'
  std::vector<std::string> m_leadingWildcards;                       // "*.[1-9]"
  std::vector<std::string> m_dotlessEndings;                                     // "~" of "*~"
  // Looked up by a view of the name's last extension, without copying it.
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::vector<std::string>, ViewHash, std::equal_to<>>
      m_multiDotEndings;  // "gz" -> ".tar.gz"
};

}  // namespace winapi
