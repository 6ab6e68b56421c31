#pragma once

namespace velmora {

// Standard output and error as the companion writes them, for as long as it runs: its bytes go
// out as built, with no newline translation. On Windows a console is also switched to the code
// page those bytes are in (the ANSI one, UTF-8 where the manifest's setting holds) and switched
// back at the end; a pipe or file gets the plain bytes. One implementation per system.
class ConsoleOutput {
public:
  ConsoleOutput();
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

private:
  [[maybe_unused]] unsigned m_previousCodePage = 0;  // Windows: the console's own, 0 for none to restore
};

}  // namespace velmora
