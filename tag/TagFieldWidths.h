#pragma once

#include <cstddef>

namespace velmora {

// The bytes each text field of a tag holds; what callers outside the tag core may know of the
// trailer's layout.
inline constexpr std::size_t kMovieWidth = 32;
inline constexpr std::size_t kAuthorWidth = 28;
inline constexpr std::size_t kYearWidth = 4;
inline constexpr std::size_t kCommentWidth = 48;

}  // namespace velmora
