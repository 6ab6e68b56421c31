#pragma once

#include <cstddef>

namespace velmora {

// How many more files and folders this process may hold open at once, under its descriptor limit
// (`ulimit -n`). One implementation per system (posix/, windows/).
namespace FreeDescriptors {

// At least 2: one file and one folder.
std::size_t count();

}  // namespace FreeDescriptors

}  // namespace velmora
