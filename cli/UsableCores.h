#pragma once

namespace velmora {

// The processors this process may run on at once: a container's share of the machine, not the
// machine. One implementation per system (posix/, windows/).
namespace UsableCores {

// At least 1.
unsigned count();

}  // namespace UsableCores

}  // namespace velmora
