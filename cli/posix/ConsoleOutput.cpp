#include "ConsoleOutput.h"

namespace velmora {

// A terminal takes the bytes in the locale's encoding, which is what the companion writes.
ConsoleOutput::ConsoleOutput() = default;

ConsoleOutput::~ConsoleOutput() = default;

bool ConsoleOutput::redrawsLines() { return true; }

}  // namespace velmora
