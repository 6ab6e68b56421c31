#pragma once

#include <string>

namespace velmora {

// One spelling of a path for telling whether two changes meet at one name: "a//b" and "./a/b"
// are "a/b" (on Windows "A\\b" too). Names reached by links are not found out.
namespace PathSpelling {

std::string of(const std::string& path);

}  // namespace PathSpelling

}  // namespace velmora
