#include "ShownName.h"

#include "TerminalText.h"

namespace velmora {

std::string ShownName::of(std::string_view name) { return TerminalText::quotedName(name); }

}  // namespace velmora
