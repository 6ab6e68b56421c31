#pragma once

#include "TextFieldRef.h"
#include "TrailerLayout.h"

#include <array>
#include <cstddef>

namespace velmora {

// Where a record keeps its fields: the four texts and the genre's digits, all copied the same
// way, in trailer order, then the rating.
struct TagFieldRefs {
  static constexpr std::size_t kTextCount = static_cast<std::size_t>(FieldId::Rating);
  std::array<TextFieldRef, kTextCount> texts;
  int* rating;
};

}  // namespace velmora
