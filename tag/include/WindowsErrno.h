#pragma once

namespace velmora {

// Callers report file failures through errno on every system; this turns the Windows error
// code of the last failed call into the nearest errno value.
int errnoFromWindowsError(unsigned long error);

// Sets errno from GetLastError() and returns false, for `return failWithLastError();`.
bool failWithLastError();

}  // namespace velmora
