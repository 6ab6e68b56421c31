// Where the tree benchmark's folders live and what its process holds, on the system it runs on.
// One implementation per system (posix/, windows/): on Windows it runs under Wine, in the
// prefix's own desktop folder.
#pragma once

#include <iterator>
#include <string>

class BenchDesktop {
public:
  static constexpr const char* kExtensions[] = {".avi", ".mkv", ".mp4", ".txt", ".jpg",
                                                ".png", ".mp3", ".srt", ".nfo", ""};

  // A folder of `count` empty files of mixed kinds in the desktop folder, and beside it one with a
  // file of each kind for the warm-up; points the services at that desktop first. Returns the
  // first folder's path.
  static std::string prepare(const std::string& folderName, const std::string& warmUpName, int count);
  static void remove();
  // What the process holds, in KiB: kInUseMeaning says what the system measures.
  static long inUseKiB();
  static const char* const kInUseMeaning;
  static long residentKiB();

  static std::string fileName(int index) {
    return "clip" + std::to_string(index) + kExtensions[static_cast<std::size_t>(index) % std::size(kExtensions)];
  }
};
