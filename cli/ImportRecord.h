#pragma once

#include "FieldEdits.h"

#include <cstddef>
#include <string>

namespace velmora {

// One record of `import`: the file it names and the fields it holds.
struct ImportRecord {
  std::size_t line = 0;  // where the record starts, from 1
  std::string path;
  FieldEdits edits;
};

}  // namespace velmora
