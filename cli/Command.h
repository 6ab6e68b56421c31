#pragma once

namespace velmora {

// What the companion was asked to do: the first argument.
enum class Command { Help, Version, Show, Set, Remove, Import, Rename, Genres, Ratings };

}  // namespace velmora
