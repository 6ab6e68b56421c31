// What counts as a movie's start: every container the desktop entry names, and the look-alikes
// a folder of movies also holds (subtitles, pictures, notes, audio) that must not count.
#include "MovieSignature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velmora::MovieSignature;

namespace {

// Pads with a byte that is neither zero nor the sync byte 0x47, and never cuts a start longer than
// `size`. The 1024-byte case begins with G, which is 0x47, and is long enough for further packets,
// but only filler stands where their sync bytes would be.
std::string withTail(std::string start, std::size_t size = 64) {
  start.resize(std::max(size, start.size()), '\x55');
  return start;
}

// A sync byte every `packet` bytes from `first` on, `packets` times.
std::string packets(std::size_t first, std::size_t packet, std::size_t packets) {
  // The filler differs from 0x47, so sync bytes occur only where the loop puts them: packets(4,
  // 192, 5) is 964 bytes with them at 4, 196, 388, 580 and 772.
  std::string bytes(first + packet * packets, '\x10');
  for (std::size_t i = 0; i < packets; ++i) bytes[first + i * packet] = '\x47';
  return bytes;
}

bool matches(const std::string& head) {
  // The length is passed along with the pointer, so zeros inside the head do not end it.
  return MovieSignature::matches({reinterpret_cast<const unsigned char*>(head.data()), head.size()});
}

struct Case {
  const char* what;
  std::string head;
  bool movie;
};

}  // namespace

TEST(MovieSignature, ContainersAreMoviesAndTheirNeighboursInAFolderAreNot) {
  // Starts that contain zeros give their length, since a plain literal would end at the first
  // zero. "\x18" and "\x08" are split from a following f because f is a hex digit and would be
  // read as part of the escape; "\x08wide" needs no split.
  const std::vector<Case> cases{
      {"AVI", withTail(std::string("RIFF\x10\0\0\0AVI LIST", 16)), true},
      {"Matroska and WebM", withTail("\x1A\x45\xDF\xA3\x9F\x42\x86\x81"), true},
      {"MP4 and 3GP", withTail(std::string("\0\0\0\x18" "ftypisom", 12)), true},
      {"QuickTime, moov first", withTail(std::string("\0\0\x10\0moov", 8)), true},
      {"QuickTime, mdat first", withTail(std::string("\0\0\x10\0mdat", 8)), true},
      {"QuickTime, free first", withTail(std::string("\0\0\0\x08" "free", 8)), true},
      {"QuickTime, wide first", withTail(std::string("\0\0\0\x08wide", 8)), true},
      {"MPEG program stream", withTail(std::string("\0\0\x01\xBA\x44", 5)), true},
      {"MPEG transport stream", packets(0, 188, 5), true},
      {"transport stream with time codes (m2ts)", packets(4, 192, 5), true},
      {"ASF/WMV", withTail(std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16)), true},
      {"FLV", withTail("FLV\x01\x05"), true},
      {"Ogg", withTail(std::string("OggS\0\x02", 6)), true},
      {"RealMedia", withTail(std::string(".RMF\0\0\0\x12", 8)), true},
      {"a text note", withTail("Directed by someone, 1985.\n"), false},
      {"subtitles", withTail("1\n00:00:01,000 --> 00:00:02,000\nHello\n"), false},
      {"an .nfo that starts with G", withTail("Gilliam\n", 1024), false},
      {"a WAVE file is RIFF too", withTail(std::string("RIFF\x10\0\0\0WAVEfmt ", 16)), false},
      {"a JPEG picture", withTail("\xFF\xD8\xFF\xE0"), false},
      {"a PNG picture", withTail("\x89PNG\r\n\x1A\n"), false},
      {"an MP3 with ID3", withTail("ID3\x04"), false},
      {"a sync byte that misses a packet", [] {
         // Sync bytes stand at 0, 188, 376, 564 and 752; overwriting 564 breaks the fourth while
         // those around it still fit.
         std::string bytes = packets(0, 188, 5);
         bytes[188 * 3] = 'x';
         return bytes;
       }(), false},
      {"too few packets to tell", packets(0, 188, 2), false},
      {"an atom name too late in the file", withTail(std::string("\0\0\0\0\0ftyp", 9)), false},
      {"an empty file", "", false},
      {"the first bytes of a signature only", "\x1A\x45", false},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run names every case that fails.
  for (const Case& c : cases) EXPECT_EQ(matches(c.head), c.movie) << c.what;
}
