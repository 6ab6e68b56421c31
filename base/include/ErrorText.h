#pragma once

#include <string>

namespace velmora {

// The system's words for the errno value a failed file call left, for messages to the user.
// On Windows a file another program holds (EBUSY) is said as Windows says it, since the C
// library has no words for it. One implementation per system (posix/, windows/).
std::string errorText(int error);

}  // namespace velmora
