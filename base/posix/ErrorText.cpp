/*
 * Copies the C library's message, whose buffer a later call may overwrite.
 */
#include "ErrorText.h"

#include <cstring>

namespace velmora {

std::string errorText(int error) { return std::strerror(error); }

}  // namespace velmora
