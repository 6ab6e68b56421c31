// The process entry of programs built on the Windows services: main hands over to WinMain.
#include "qt/Application.h"

#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  winapi::setCommandLine(argc, argv);
  std::string arguments;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) arguments += ' ';
    arguments += argv[i];
  }
  return WinMain(GetModuleHandleA(NULL), NULL, arguments.data(), SW_SHOWNORMAL);
}
