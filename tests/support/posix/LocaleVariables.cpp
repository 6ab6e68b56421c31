/*
 * Saves the environment's locale variables when constructed, lets set replace them, and writes the
 * saved values back when destroyed.
 */
#include "LocaleVariables.h"

#include <cstdlib>

namespace velmora::test {
namespace {

void put(const char* name, const char* value) {
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

}  // namespace

LocaleVariables::LocaleVariables() {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (const char* value = std::getenv(kNames[i])) m_saved[i] = value;
}

// An empty entry means the variable was not set, so it is unset again; one set to an empty string
// gets that string back.
LocaleVariables::~LocaleVariables() {
  for (std::size_t i = 0; i < std::size(kNames); ++i) put(kNames[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
}

void LocaleVariables::set(const char* all, const char* ctype, const char* lang) {
  put("LC_ALL", all);
  put("LC_CTYPE", ctype);
  put("LANG", lang);
}

}  // namespace velmora::test
