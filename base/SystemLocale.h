#pragma once

namespace velmora {

// The locale whose code page programs of the Windows-1252 era wrote their text in: on Windows the
// system locale ("language for non-Unicode programs"), which a user's Formats may differ from; on
// Linux the language of LC_CTYPE stands for it (posix/, windows/).
class SystemLocale {
public:
  // Its default ANSI code page; any number, even one no legacy code page has.
  static unsigned codePage();
};

}  // namespace velmora
