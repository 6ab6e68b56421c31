#pragma once

#include "FilePlace.h"

#include <string>

namespace velmora {

class TagReading;

// A file that ends with the magic but has no room for a whole trailer before it.
inline constexpr const char* kTooShortForATag = "ends with the tag's magic but is shorter than a tag";

// A writer's file behind a symbolic link (itself or a folder of its path), which it does not follow
// unless asked: as root over another user's folder, a link there could lead to any file.
inline constexpr const char* kRefusedLink = "is a symbolic link; not changed (--follow writes through links)";

// Whether an open refused the file, or a folder of its path, for a link in the way. Refusing
// links, ELOOP says nothing else: there is no loop to meet when none is followed.
bool isRefusedLink(FilePlace::Links links, int openError);
// A file no writer changes unless asked: no tag, and no movie's signature at its start.
inline constexpr const char* kNotAMovie = "does not look like a movie; not changed (--any-file writes it anyway)";

// A killed writer's note that asks for more than a cut write can have done.
inline constexpr const char* kNoteRefused =
    "holds a note of a half-written tag (user.velmora.pending) that asks to change more than a cut write can "
    "have changed; not changed: check the file, then remove the note";

// What a reading that did not learn the file's tag says to the user: the bare reason when the
// path leads to no file, else "cannot read the tag: ..." (or that it changed while being read).
std::string readingProblem(const TagReading& reading);
// True when the path itself leads nowhere (missing, too long, a loop of links).
bool isPathProblem(const TagReading& reading);

}  // namespace velmora
