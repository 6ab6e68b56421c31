// The names a resource script may use in numbers and style expressions, with their Windows values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace winapi {

std::optional<std::uint32_t> resourceSymbolValue(const std::string& name);

}  // namespace winapi
