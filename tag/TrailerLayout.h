#pragma once

#include "FieldWidths.h"
#include "TagField.h"

#include <cstddef>

namespace velmora {

// A span of the trailer: the six fields take theirs from the field table; after them come the
// reserved bytes and the magic.
struct TrailerField {
  std::size_t offset;
  std::size_t width;
};

constexpr TrailerField placeOf(FieldId id) { return {tagField(id).offset, tagField(id).width}; }

inline constexpr TrailerField kReservedPlace{116, 5};  // written as zeros
inline constexpr TrailerField kMagicPlace{121, 7};

inline constexpr char kTrailerMagic[] = "KELMTAG";
inline constexpr std::size_t kMagicSize = sizeof kTrailerMagic - 1;

consteval bool layoutIsContiguous() {
  std::size_t next = 0;
  for (const TagField& field : kTagFields) {
    if (field.offset != next) return false;
    next += field.width;
  }
  return kReservedPlace.offset == next && kMagicPlace.offset == next + kReservedPlace.width &&
         kMagicPlace.offset + kMagicPlace.width == kTrailerSize;
}

static_assert(layoutIsContiguous(), "trailer fields must tile the 128 bytes without gaps");
static_assert(kMagicPlace.width == kMagicSize);
static_assert(placeOf(FieldId::Rating).width == 1);

}  // namespace velmora
