// Any text given to `import`: it ends, records come in the order of their lines, each from a
// character of its own, a record read without an error names a file, and no error can drive the
// terminal it is printed on.
#include "FuzzSupport.h"
#include "ImportReader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

using velmora::fuzz::holdsNoControls;
using velmora::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  // A short bound, so inputs of the fuzzer's length reach records that are too long.
  velmora::ImportReader reader(velmora::fuzz::wholeText(text), 256);
  velmora::ImportRecord record;
  std::size_t records = 0, lastLine = 0;
  for (velmora::Expected<bool> read = reader.next(record); !read || *read; read = reader.next(record)) {
    require(++records <= size + 1, "each record takes a character of its own");
    require(record.line >= lastLine && record.line <= lines, "records come in the order of their lines");
    lastLine = record.line;
    if (!read) {
      require(holdsNoControls(read.error()), "an error holds no control bytes");
      continue;
    }
    require(!record.path.empty() && record.path.find('\0') == std::string::npos, "a record names a file");
    const velmora::Expected<velmora::FieldEdits::Checked> checked = record.edits.validate();
    if (!checked) require(holdsNoControls(checked.error()), "a bad value's words hold no control bytes");
  }
  return 0;
}
