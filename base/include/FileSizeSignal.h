#pragma once

namespace velmora {

// Past a file-size limit (ulimit -f) the system writes what fits and then kills the process, so
// a torn trailer could never be undone. Ignored, the write fails with EFBIG instead and the undo
// runs. Both programs call this at start-up.
void ignoreFileSizeSignal();

}  // namespace velmora
