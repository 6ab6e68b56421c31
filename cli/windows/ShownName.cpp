#include "ShownName.h"

namespace velmora {

std::string ShownName::of(std::string_view name) { return std::string(name); }

}  // namespace velmora
