// An ICON statement: which .ico file a resource name stands for.
#pragma once

#include "resources/ResourceId.h"

#include <string>

namespace winapi {

struct IconResource {
  ResourceId id;
  std::string file;  // as the script names it, relative to the script
};

}  // namespace winapi
