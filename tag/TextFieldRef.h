#pragma once

#include "TrailerLayout.h"

#include <cstddef>

namespace velmora {

// One text field of a record: its buffer, one byte wider than the field, and where the field lies
// in the trailer.
struct TextFieldRef {
  char* buffer;
  TrailerField place;
};

// The buffer of field `id`, checked to be one byte wider than the field.
template <FieldId id, std::size_t size>
constexpr TextFieldRef textField(char (&buffer)[size]) {
  static_assert(size == placeOf(id).width + 1, "a text buffer holds its field and a terminator");
  return {buffer, placeOf(id)};
}

}  // namespace velmora
