#pragma once

#include "FieldWidths.h"

#include <algorithm>
#include <string>

namespace velmora::test {

// A trailer written as a test's string, in the form the tag core's update writes.
inline TrailerBytes trailerBytesOf(const std::string& bytes) {
  TrailerBytes trailer{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), trailer.size()), trailer.begin());
  return trailer;
}

}  // namespace velmora::test
