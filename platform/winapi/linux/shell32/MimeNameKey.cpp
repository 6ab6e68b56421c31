#include "shell32/MimeNameKey.h"

#include <QString>

#include <algorithm>
#include <string_view>

namespace winapi {
namespace {

// No file name holds a slash, so a key that starts with one cannot be another name's ending.
constexpr char kWholeNameMark = '/';

constexpr char kWildcards[] = "*?[";

bool isWildcard(char c) { return c == '*' || c == '?' || c == '['; }

unsigned char firstByteOf(const std::string& text) { return text.empty() ? 0 : static_cast<unsigned char>(text[0]); }

std::uint64_t lengthBit(std::size_t length) {
  constexpr std::size_t kLongest = 63;
  return std::uint64_t{1} << std::min(length, kLongest);
}

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool endsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The database compares lower-cased names, and its wildcard globs match without regard to case,
// under which the long s also stands for "s".
std::string lowerName(const std::string& name) {
  if (isAscii(name)) {
    std::string lower = name;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
  }
  return QString::fromUtf8(name).toLower().replace(QChar(0x017f), QChar(u's')).toUtf8().toStdString();
}

std::size_t codePointLength(std::string_view text) {
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) ++length;
  return length;
}

// Whether the bracket expression at the start of `pattern` takes `c`; `end` is left after it.
// Any character beyond ASCII is taken: a wider match only costs a full look-up.
bool classTakes(std::string_view pattern, std::string_view c, std::size_t& end) {
  std::size_t i = 1;
  const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negated) ++i;
  bool taken = false;
  for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); first = false) {
    const char low = pattern[i];
    char high = low;
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = pattern[i + 2];
      i += 2;
    }
    taken = taken || (low <= c[0] && c[0] <= high);
    ++i;
  }
  end = i + 1;
  return c.size() > 1 || taken != negated;
}

// Shell wildcards over UTF-8: "*" any run, "?" and "[...]" one character.
bool matchesGlob(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    const std::string_view rest = pattern.substr(1);
    // Before a plain character only the places that have it can start the rest.
    const bool plainNext = !rest.empty() && !isWildcard(rest[0]);
    for (std::size_t skip = plainNext ? name.find(rest[0]) : 0; skip <= name.size();
         skip = plainNext ? name.find(rest[0], skip + 1) : skip + 1)
      if (matchesGlob(rest, name.substr(skip))) return true;
    return false;
  }
  if (name.empty()) return false;
  const std::size_t length = codePointLength(name);
  if (pattern[0] == '?') return matchesGlob(pattern.substr(1), name.substr(length));
  std::size_t end = 0;
  if (pattern[0] == '[' && pattern.find(']', 2) != std::string_view::npos)
    return classTakes(pattern, name.substr(0, length), end) && matchesGlob(pattern.substr(end), name.substr(length));
  return pattern[0] == name[0] && matchesGlob(pattern.substr(1), name.substr(1));
}

}  // namespace

MimeNameKey::MimeNameKey(const QStringList& globPatterns) {
  for (const QString& pattern : globPatterns)
    if (!pattern.isEmpty()) addPattern(pattern.toLower().toStdString());
}

void MimeNameKey::addPattern(const std::string& pattern) {
  const std::size_t firstWildcard = pattern.find_first_of(kWildcards);
  if (firstWildcard == std::string::npos) {
    m_literals.insert(pattern);
    m_literalLengths[firstByteOf(pattern)] |= lengthBit(pattern.size());
    return;
  }
  const std::string ending = pattern.substr(1);
  if (firstWildcard != 0 || pattern[0] != '*' || std::any_of(ending.begin(), ending.end(), isWildcard)) {
    if (firstWildcard == 0)
      m_leadingWildcards.push_back(pattern);
    else
      m_wildcardsByFirstByte[firstByteOf(pattern)].push_back(pattern);
    return;
  }
  const std::size_t lastDot = ending.rfind('.');
  if (lastDot == std::string::npos) m_dotlessEndings.push_back(ending);
  else if (lastDot > 0) m_multiDotEndings[ending.substr(lastDot + 1)].push_back(ending);
  // "*.avi" and the like need nothing: the last extension is the key.
}

std::optional<std::string> MimeNameKey::keyOf(const std::string& name) const {
  const std::string lower = lowerName(name);
  if (mayMatchWholeName(lower)) return std::nullopt;
  if (name.find('.') == std::string::npos) {
    if (endsWithDotlessEnding(lower)) return std::nullopt;
    return std::string();
  }
  const std::optional<std::size_t> length = decidingEndingLength(name, lower);
  if (!length) return std::nullopt;
  // The database's "*" takes at least one character: ".avi" alone is no video.
  if (*length == name.size()) return kWholeNameMark + name;
  return name.substr(name.size() - *length);
}

bool MimeNameKey::mayMatchWholeName(const std::string& lowerName) const {
  const unsigned char first = firstByteOf(lowerName);
  if ((m_literalLengths[first] & lengthBit(lowerName.size())) && m_literals.count(lowerName)) return true;
  const auto matches = [&](const std::string& pattern) { return matchesGlob(pattern, lowerName); };
  const std::vector<std::string>& sameStart = m_wildcardsByFirstByte[first];
  return std::any_of(m_leadingWildcards.begin(), m_leadingWildcards.end(), matches) ||
         std::any_of(sameStart.begin(), sameStart.end(), matches);
}

bool MimeNameKey::endsWithDotlessEnding(const std::string& lowerName) const {
  return std::any_of(m_dotlessEndings.begin(), m_dotlessEndings.end(),
                     [&](const std::string& ending) { return endsWith(lowerName, ending); });
}

// From the last period, or from the start of the longest ending like ".tar.gz" the name has.
// The bytes of such an ending are only known to line up with the name's own when it is ASCII.
std::optional<std::size_t> MimeNameKey::decidingEndingLength(const std::string& name,
                                                            const std::string& lowerName) const {
  std::size_t length = name.size() - name.rfind('.');
  const auto endings = m_multiDotEndings.find(std::string_view(lowerName).substr(lowerName.rfind('.') + 1));
  if (endings == m_multiDotEndings.end()) return length;
  for (const std::string& ending : endings->second) {
    if (!endsWith(lowerName, ending)) continue;
    if (!isAscii(name)) return std::nullopt;
    length = std::max(length, ending.size());
  }
  return length;
}

}  // namespace winapi
