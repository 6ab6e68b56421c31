#pragma once

#include "TrailerLayout.h"

#include <array>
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

// Where a record keeps its fields: the four texts and the genre's digits, all copied the same
// way, in trailer order, then the rating.
struct TagFieldRefs {
  static constexpr std::size_t kTextCount = static_cast<std::size_t>(FieldId::Rating);
  std::array<TextFieldRef, kTextCount> texts;
  int* rating;
};

// The magic at the end of `tail`; false when the tail is shorter than the magic.
bool endsWithMagic(const unsigned char* tail, std::size_t size);

// Fills the record from a trailer, byte for byte: a text keeps every byte of its field,
// NULs and control bytes included, followed by a terminator.
void parseTrailer(const TrailerBytes& bytes, const TagFieldRefs& fields);

// Each text field gets the first `width` bytes of its buffer, whatever follows the terminator.
TrailerBytes renderTrailer(const TagFieldRefs& fields);

}  // namespace velmora
