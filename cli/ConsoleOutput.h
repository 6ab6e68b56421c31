#pragma once

namespace velmora {

// Standard output and error as the companion writes them, for as long as it runs: its bytes go
// out as built, with no newline translation. On Windows a console is also switched to the code
// page those bytes are in (the ANSI one, UTF-8 where the manifest's setting holds), and standard
// error's to control sequences where the console offers them, and switched back at the end; a
// pipe or file gets the plain bytes. One implementation per system.
class ConsoleOutput {
public:
  ConsoleOutput();
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // Whether a line on standard error's terminal can be drawn again in place ("\r\033[K").
  static bool redrawsLines();

private:
  [[maybe_unused]] unsigned m_previousCodePage = 0;  // Windows: the console's own, 0 for none to restore
  [[maybe_unused]] unsigned long m_previousErrorMode = 0;  // Windows: standard error's console mode
  [[maybe_unused]] bool m_errorModeSet = false;
};

}  // namespace velmora
