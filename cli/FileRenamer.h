#pragma once

namespace velmora {

// Renames that never replace a file. One implementation per system (posix/, windows/).
class FileRenamer {
public:
  // False with errno EEXIST when `to` exists, as one atomic step (renameat2 with
  // RENAME_NOREPLACE on Linux, MoveFileExA without replacing on Windows).
  static bool renameWithoutReplacing(const char* from, const char* to);
  static bool exists(const char* path);
};

}  // namespace velmora
