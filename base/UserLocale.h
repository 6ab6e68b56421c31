#pragma once

namespace velmora {

// The user's locale as each system tells it (posix/, windows/).
class UserLocale {
public:
  // Its default ANSI code page; any number, even one no legacy code page has.
  static unsigned codePage();
};

}  // namespace velmora
