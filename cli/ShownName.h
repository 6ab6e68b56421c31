#pragma once

#include <string>
#include <string_view>

namespace velmora {

// A file name as messages and text output show it, in the form the system's own shell takes
// back. One implementation per system (posix/, windows/).
namespace ShownName {

// POSIX: quoted as GNU coreutils does when the name holds controls or bytes that are not
// UTF-8. Windows: as it is, since its names hold no controls and cmd.exe and PowerShell
// cannot read POSIX quoting.
std::string of(std::string_view name);
// The paragraph of the help that says how names are shown here.
const char* explained();

}  // namespace ShownName

}  // namespace velmora
