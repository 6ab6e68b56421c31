#pragma once

namespace velmora {

// File failures are told as errno values on every system; this turns the Windows error code of
// the last failed call into the nearest errno value.
int errnoFromWindowsError(unsigned long error);

// The errno value nearest to GetLastError().
int errnoFromLastError();

// Sets errno from GetLastError() and returns false, for `return failWithLastError();`.
bool failWithLastError();

}  // namespace velmora
