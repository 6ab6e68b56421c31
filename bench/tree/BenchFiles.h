/*
 * Names the benchmark's files so that ten extensions take turns: index 13 gives "clip13.txt",
 * index 9 plain "clip9".
 */
#pragma once

#include <iterator>
#include <string>

namespace bench {

inline constexpr const char* kExtensions[] = {".avi", ".mkv", ".mp4", ".txt", ".jpg", ".png", ".mp3", ".srt", ".nfo", ""};

inline std::string benchFileName(int i) {
  return "clip" + std::to_string(i) + kExtensions[static_cast<std::size_t>(i) % std::size(kExtensions)];
}

}  // namespace bench
