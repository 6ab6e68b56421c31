#include "FreeDescriptors.h"

namespace velmora {

// Files and folder searches are handles, which Windows does not count against a small limit.
std::size_t FreeDescriptors::count() { return 1 << 16; }

}  // namespace velmora
