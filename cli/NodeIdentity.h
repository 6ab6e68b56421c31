#pragma once

#include <cstdint>

namespace velmora {

// A file's or a folder's identity, node 0 when not known.
struct NodeIdentity {
  std::uint64_t volume = 0;
  std::uint64_t node = 0;
  bool operator==(const NodeIdentity&) const = default;
};

}  // namespace velmora
