/*
 * Converts between a record's fields and the fixed-layout trailer, both ways through the same
 * TagFieldRefs, so the two directions agree on every offset.
 */
#include "TrailerCodec.h"

#include <cstring>

namespace velmora {

bool endsWithMagic(const unsigned char* tail, std::size_t size) {
  return size >= kMagicSize && std::memcmp(tail + size - kMagicSize, kTrailerMagic, kMagicSize) == 0;
}

void parseTrailer(const TrailerBytes& bytes, const TagFieldRefs& fields) {
  for (const TextFieldRef& text : fields.texts) {
    std::memcpy(text.buffer, bytes.data() + text.place.offset, text.place.width);
    // Fits because each buffer is one byte wider than its field; the trailer itself stores no
    // terminator.
    text.buffer[text.place.width] = '\0';
  }
  *fields.rating = static_cast<signed char>(bytes[placeOf(FieldId::Rating).offset]);
}

TrailerBytes renderTrailer(const TagFieldRefs& fields) {
  TrailerBytes bytes{};
  for (const TextFieldRef& text : fields.texts)
    std::memcpy(bytes.data() + text.place.offset, text.buffer, text.place.width);
  // Keeps the low byte: -1 becomes 0xFF, which parseTrailer reads back as -1.
  bytes[placeOf(FieldId::Rating).offset] = static_cast<unsigned char>(*fields.rating & 0xFF);
  std::memcpy(bytes.data() + kMagicPlace.offset, kTrailerMagic, kMagicSize);
  return bytes;
}

}  // namespace velmora
