// POSIX only: the locale variables for the span of a test, put back as they were at the end.
#pragma once

#include <iterator>
#include <optional>
#include <string>

namespace velmora::test {

class LocaleVariables {
public:
  LocaleVariables();
  ~LocaleVariables();
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

  // nullptr unsets a variable.
  void set(const char* all, const char* ctype = nullptr, const char* lang = nullptr);

private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> m_saved[std::size(kNames)];
};

}  // namespace velmora::test
