#include "ConsoleOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace velmora {

namespace {

// ENABLE_VIRTUAL_TERMINAL_PROCESSING, which older headers lack: Windows 10 and Wine have it.
constexpr DWORD kControlSequences = 0x0004;

bool isConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

ConsoleOutput::ConsoleOutput() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  DWORD errorMode = 0;
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (GetConsoleMode(error, &errorMode) && !(errorMode & kControlSequences) &&
      SetConsoleMode(error, errorMode | kControlSequences)) {
    m_previousErrorMode = errorMode;
    m_errorModeSet = true;
  }
  // The console shows bytes in its own output code page (437 or 850 on Western systems).
  if (!isConsole(STD_OUTPUT_HANDLE) && !isConsole(STD_ERROR_HANDLE)) return;
  const UINT previous = GetConsoleOutputCP();
  if (previous != GetACP() && SetConsoleOutputCP(GetACP())) m_previousCodePage = previous;
}

ConsoleOutput::~ConsoleOutput() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (m_previousCodePage) SetConsoleOutputCP(m_previousCodePage);
  if (m_errorModeSet) SetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), m_previousErrorMode);
}

// An older console shows the sequences as text: progress then goes a line at a time.
bool ConsoleOutput::redrawsLines() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) && (mode & kControlSequences);
}

}  // namespace velmora
