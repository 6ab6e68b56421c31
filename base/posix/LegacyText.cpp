#include "LegacyText.h"

#include <cerrno>
#include <string>

#include <iconv.h>

namespace velmora {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One conversion of glibc's iconv; each call opens its own, as a descriptor holds the state of
// one conversion and the companion reads on several threads.
class Conversion {
public:
  Conversion(const char* to, const char* from) : m_descriptor(::iconv_open(to, from)) {}
  ~Conversion() {
    if (isOpen()) ::iconv_close(m_descriptor);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool isOpen() const { return m_descriptor != reinterpret_cast<iconv_t>(-1); }

  // Converts what it can of `in` into `out`; 0 when all of it went, else the error that stopped
  // it (EILSEQ, EINVAL), with `in` at the byte that did. `irreversible` counts characters the
  // converter replaced rather than converted.
  int convert(std::string_view& in, std::string& out, std::size_t& irreversible) {
    if (!isOpen()) return in.empty() ? 0 : EBADF;
    while (!in.empty()) {
      char buffer[256];
      char* next = buffer;
      std::size_t room = sizeof buffer;
      char* from = const_cast<char*>(in.data());
      std::size_t left = in.size();
      const std::size_t result = ::iconv(m_descriptor, &from, &left, &next, &room);
      const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
      out.append(buffer, static_cast<std::size_t>(next - buffer));
      in.remove_prefix(in.size() - left);
      if (error != 0 && error != E2BIG) return error;
      if (error == 0) irreversible += result;
    }
    return flush(out) ? 0 : EILSEQ;
  }

  // Forgets the state a failed conversion left, to go on after the byte that stopped it.
  void reset() { ::iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr); }

private:
  // Stateful converters (1255, 1258) hold back a letter that a combining mark may follow.
  bool flush(std::string& out) {
    char buffer[64];
    char* next = buffer;
    std::size_t room = sizeof buffer;
    const bool done = ::iconv(m_descriptor, nullptr, nullptr, &next, &room) != static_cast<std::size_t>(-1);
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    return done;
  }

  iconv_t m_descriptor;
};

std::string iconvName(unsigned codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

std::string LegacyText::toUtf8(unsigned codePage, std::string_view bytes) {
  Conversion conversion("UTF-8", iconvName(codePage).c_str());
  std::string out;
  out.reserve(bytes.size() * 2);
  std::size_t irreversible = 0;
  // A byte the code page leaves undefined, or a lead byte cut from its trail: U+FFFD, and on.
  while (conversion.convert(bytes, out, irreversible) != 0) {
    out.append(kReplacement);
    bytes.remove_prefix(1);
    if (conversion.isOpen()) conversion.reset();
  }
  return out;
}

std::optional<std::string> LegacyText::fromUtf8(unsigned codePage, std::string_view utf8) {
  Conversion conversion(iconvName(codePage).c_str(), "UTF-8");
  std::string out;
  std::size_t irreversible = 0;
  if (conversion.convert(utf8, out, irreversible) != 0 || irreversible != 0)
    return std::nullopt;
  return out;
}

}  // namespace velmora
