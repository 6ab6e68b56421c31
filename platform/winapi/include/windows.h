// The Windows services this program calls, declared for the Linux build in their narrow ("A")
// forms with Windows names, values and layouts. On Windows the system headers serve instead.
#pragma once

#include <windef.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>

// The program's arguments, as the Windows runtime keeps them (stdlib.h there).
extern int __argc;
extern char** __argv;
