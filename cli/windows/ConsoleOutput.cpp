#include "ConsoleOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace velmora {

namespace {

bool isConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

ConsoleOutput::ConsoleOutput() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // The console shows bytes in its own output code page (437 or 850 on Western systems).
  if (!isConsole(STD_OUTPUT_HANDLE) && !isConsole(STD_ERROR_HANDLE)) return;
  const UINT previous = GetConsoleOutputCP();
  if (previous != GetACP() && SetConsoleOutputCP(GetACP())) m_previousCodePage = previous;
}

ConsoleOutput::~ConsoleOutput() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (m_previousCodePage) SetConsoleOutputCP(m_previousCodePage);
}

}  // namespace velmora
