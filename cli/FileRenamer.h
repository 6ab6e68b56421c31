#pragma once

#include <cstddef>

namespace velmora {

// Renames that never replace a file. One implementation per system (posix/, windows/).
class FileRenamer {
public:
  // The longest name one folder entry takes, in bytes (POSIX) or characters (Windows).
  static constexpr std::size_t kMaxNameLength = 255;

  // False with errno EEXIST when `to` exists, as one atomic step (renameat2 with
  // RENAME_NOREPLACE on Linux, MoveFileExA without replacing on Windows).
  static bool renameWithoutReplacing(const char* from, const char* to);
  static bool exists(const char* path);
  // What adding or removing an entry in the folder holding `path` would fail with (EACCES,
  // EROFS, ...); 0 when it may. For a dry run, which asks instead of renaming.
  static int folderWriteError(const char* path);
};

}  // namespace velmora
