#include "MovieSignature.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmora {

namespace {

using Bytes = std::span<const unsigned char>;

bool hasAt(Bytes head, std::size_t at, std::string_view bytes) {
  return head.size() >= at + bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char wanted, unsigned char got) { return static_cast<unsigned char>(wanted) == got; });
}

using namespace std::string_view_literals;

// A signature at the very start of the file.
constexpr std::array kLeadingSignatures{
    "\x1A\x45\xDF\xA3"sv,  // EBML: Matroska, WebM
    "\x00\x00\x01\xBA"sv,  // MPEG program stream pack
    "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv,  // ASF header object
    "FLV\x01"sv,
    "OggS"sv,
    ".RMF"sv,
};

// The first atom's type, after its 4-byte size: "ftyp" in MP4 and 3GP, the classic atoms of
// QuickTime files written before it.
constexpr std::array kFirstAtoms{"ftyp"sv, "moov"sv, "mdat"sv, "free"sv, "wide"sv};

bool isRiffMovie(Bytes head) { return hasAt(head, 0, "RIFF") && hasAt(head, 8, "AVI "); }

bool isQuickTime(Bytes head) {
  return std::ranges::any_of(kFirstAtoms, [head](std::string_view atom) { return hasAt(head, 4, atom); });
}

// A transport stream is its sync byte every packet; one sync byte alone is any text's "G". Every
// packet start in the head must carry it, and the head must hold a few.
bool isTransportStream(Bytes head, std::size_t first, std::size_t packet) {
  constexpr std::size_t kPacketsWanted = 4;
  constexpr unsigned char kSync = 0x47;
  if (head.size() < first + (kPacketsWanted - 1) * packet + 1) return false;
  for (std::size_t at = first; at < head.size(); at += packet)
    if (head[at] != kSync) return false;
  return true;
}

}  // namespace

bool MovieSignature::matches(Bytes head) {
  constexpr std::size_t kPacket = 188, kTimedPacket = 192;
  return std::ranges::any_of(kLeadingSignatures, [head](std::string_view start) { return hasAt(head, 0, start); }) ||
         isRiffMovie(head) || isQuickTime(head) || isTransportStream(head, 0, kPacket) ||
         isTransportStream(head, 4, kTimedPacket);
}

}  // namespace velmora
