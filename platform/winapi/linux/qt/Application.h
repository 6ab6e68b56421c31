// The one QApplication behind all the services, made on first use so that neither the program
// nor its tests need Qt code of their own.
#pragma once

namespace winapi {

void ensureApplication();
// The program's arguments, stored by the entry point before WinMain runs (__argc, __argv).
void setCommandLine(int argc, char** argv);

}  // namespace winapi
