#pragma once

#include "NodeIdentity.h"

#include <cstddef>

namespace velmora {

class OpenedFolder;

// Renames that never replace a file, within the one folder the tool opened: `from` and `to` are
// paths of files in `folder`, taken by their names there (on Windows by the paths, the folder
// held in place), so no path is looked up again at the rename. One implementation per system
// (posix/, windows/).
namespace FileRenamer {

// The longest name one folder entry takes, in bytes (POSIX) or characters (Windows).
inline constexpr std::size_t kMaxNameLength = 255;

// False with errno EEXIST when `to` is another file, as one atomic step (renameat2 with
// RENAME_NOREPLACE on Linux, MoveFileEx without replacing on Windows). A change of case only
// renames on a file system that ignores case. `source` is the file the caller has just found
// under `from`, which a fallback that links or claims names checks against.
bool renameWithoutReplacing(const OpenedFolder& folder, const char* from, const char* to, const NodeIdentity& source);
// Whether `to` names a file other than `from` (not `from` itself under another case).
bool takenByAnother(const OpenedFolder& folder, const char* from, const char* to);
// A name the system keeps for a device whatever its folder and extension (Windows: CON, NUL,
// COM1 and the like), which no file can take.
bool isReservedName(const char* path);
// What adding or removing an entry in `folder` would fail with (EACCES, EROFS, ...); 0 when it
// may. For a dry run, which asks instead of renaming.
int folderWriteError(const OpenedFolder& folder);

}  // namespace FileRenamer

}  // namespace velmora
