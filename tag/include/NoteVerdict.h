#pragma once

namespace velmora {

// What a note a killed writer left on a file comes to. Matches: it was made for this file and
// this write, and the file shows exactly the half-write it describes, so the file is taken as it
// was before (and the next writer puts it back so). Stale: made for another file (a copy) or
// another moment (the file changed since), so it is dropped. Refused: it asks for an undo
// outside the bytes a cut write can have touched, or cannot be read; it is left for the user.
enum class [[nodiscard]] NoteVerdict { None, Matches, Stale, Refused };

}  // namespace velmora
