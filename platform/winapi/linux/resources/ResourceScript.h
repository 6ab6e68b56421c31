// What a resource script says, as far as this program uses resource scripts: dialog templates,
// icons, the string table and the version data. The text is read once; lookups are by the names
// and numbers Windows uses (MAKEINTRESOURCE or a string).
#pragma once

#include "resources/DialogTemplate.h"
#include "resources/IconResource.h"
#include "resources/VersionResource.h"

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace winapi {

struct ResourceScript {
  std::vector<DialogTemplate> dialogs;
  std::vector<IconResource> icons;
  std::map<UINT, std::string> strings;
  std::optional<VersionResource> version;

  const DialogTemplate* findDialog(LPCSTR name) const;
  const IconResource* findIcon(LPCSTR name) const;
};

// Throws ResourceScriptError for text it cannot read.
ResourceScript parseResourceScript(const std::string& text);

}  // namespace winapi
