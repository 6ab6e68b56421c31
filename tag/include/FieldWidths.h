// The trailer's size and how many bytes each text field holds in it: the limits an editor or a
// command line puts on what it accepts.
#pragma once

#include <array>
#include <cstddef>

namespace velmora {

inline constexpr std::size_t kTrailerSize = 128;
using TrailerBytes = std::array<unsigned char, kTrailerSize>;

inline constexpr std::size_t kMovieWidth = 32;
inline constexpr std::size_t kAuthorWidth = 28;
inline constexpr std::size_t kYearWidth = 4;
inline constexpr std::size_t kCommentWidth = 48;
inline constexpr std::size_t kGenreWidth = 3;  // three decimal digits

}  // namespace velmora
