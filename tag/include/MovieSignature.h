#pragma once

#include <cstddef>
#include <span>

namespace velmora {

// Whether a file's first bytes are those of a movie container: RIFF/AVI, Matroska and WebM,
// MP4, QuickTime and 3GP, MPEG program and transport streams (also with the 4-byte time codes of
// Blu-ray's), ASF/WMV, FLV, Ogg and RealMedia. Pure code over the bytes, so that any program
// can ask; the file's name plays no part.
class MovieSignature {
public:
  // Enough for every signature, a transport stream's packets included.
  static constexpr std::size_t kHeadSize = 1024;

  // `head`: the file's first kHeadSize bytes, or the whole of a shorter file.
  [[nodiscard]] static bool matches(std::span<const unsigned char> head);
};

}  // namespace velmora
