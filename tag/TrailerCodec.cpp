#include "TrailerCodec.h"

#include <cstring>

namespace velmora {

bool endsWithMagic(const unsigned char* tail, std::size_t size) {
  return size >= kMagicSize && std::memcmp(tail + size - kMagicSize, kTrailerMagic, kMagicSize) == 0;
}

void parseTrailer(const TrailerBytes& bytes, const TagFieldRefs& fields) {
  for (std::size_t id = 0; id < kTextFieldCount; ++id) {
    const TrailerField& field = kTrailerLayout[id];
    std::memcpy(fields.texts[id], bytes.data() + field.offset, field.width);
    fields.texts[id][field.width] = '\0';
  }
  *fields.rating = static_cast<signed char>(bytes[kTrailerLayout[kRatingField].offset]);
}

TrailerBytes renderTrailer(const TagFieldRefs& fields) {
  TrailerBytes bytes{};
  for (std::size_t id = 0; id < kTextFieldCount; ++id) {
    const TrailerField& field = kTrailerLayout[id];
    std::memcpy(bytes.data() + field.offset, fields.texts[id], field.width);
  }
  bytes[kTrailerLayout[kRatingField].offset] = static_cast<unsigned char>(*fields.rating & 0xFF);
  std::memcpy(bytes.data() + kTrailerLayout[kMagicField].offset, kTrailerMagic, kMagicSize);
  return bytes;
}

}  // namespace velmora
