// The process-wide kernel services: the module handle and sleeping.
#include <windows.h>

#include <chrono>
#include <thread>

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  // One module on Linux: the program itself. Other names name nothing loaded.
  static int programModule;
  return moduleName ? nullptr : reinterpret_cast<HMODULE>(&programModule);
}

void WINAPI Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
