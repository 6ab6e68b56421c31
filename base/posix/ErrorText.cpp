#include "ErrorText.h"

#include <system_error>

namespace velmora {

// The pools' threads ask for these words at once; strerror may hand them one shared buffer, the
// error category's message does not.
std::string errorText(int error) { return std::generic_category().message(error); }

}  // namespace velmora
