#pragma once

#include "TagFieldRefs.h"
#include "TrailerLayout.h"

#include <cstddef>

namespace velmora {

// The magic at the end of `tail`; false when the tail is shorter than the magic.
bool endsWithMagic(const unsigned char* tail, std::size_t size);

// Fills the record from a trailer, byte for byte: a text keeps every byte of its field,
// NULs and control bytes included, followed by a terminator.
void parseTrailer(const TrailerBytes& bytes, const TagFieldRefs& fields);

// Each text field gets the first `width` bytes of its buffer, whatever follows the terminator.
TrailerBytes renderTrailer(const TagFieldRefs& fields);

}  // namespace velmora
