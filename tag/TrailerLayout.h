#pragma once

#include "FieldWidths.h"

#include <array>
#include <cstddef>

namespace velmora {

// Position of each field in the trailer, in the order the bytes lie in the file.
enum TrailerFieldId : std::size_t {
  kMovieField,
  kAuthorField,
  kYearField,
  kCommentField,
  kGenreField,
  kRatingField,
  kReservedField,
  kMagicField,
  kTrailerFieldCount
};

// The four texts and the genre digits come first; they are all copied the same way.
inline constexpr std::size_t kTextFieldCount = kRatingField;

struct TrailerField {
  std::size_t offset;
  std::size_t width;
};

inline constexpr std::array<TrailerField, kTrailerFieldCount> kTrailerLayout{{
    {0, kMovieWidth},
    {32, kAuthorWidth},
    {60, kYearWidth},
    {64, kCommentWidth},
    {112, kGenreWidth},
    {115, 1},   // Rating: one signed byte
    {116, 5},   // reserved, written as zeros
    {121, 7},   // magic
}};

inline constexpr char kTrailerMagic[] = "KELMTAG";
inline constexpr std::size_t kMagicSize = sizeof kTrailerMagic - 1;

constexpr std::size_t fieldWidth(TrailerFieldId id) { return kTrailerLayout[id].width; }

consteval bool layoutIsContiguous() {
  std::size_t next = 0;
  for (const TrailerField& field : kTrailerLayout) {
    if (field.offset != next) return false;
    next += field.width;
  }
  return next == kTrailerSize;
}

static_assert(layoutIsContiguous(), "trailer fields must tile the 128 bytes without gaps");
static_assert(fieldWidth(kMagicField) == kMagicSize);
static_assert(fieldWidth(kRatingField) == 1);

}  // namespace velmora
