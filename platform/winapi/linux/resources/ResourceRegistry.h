// The resource scripts a program carries. The build embeds each script's text and the files it
// names, and registers them before main runs; they are read on first use.
#pragma once

#include "resources/ResourceScript.h"

#include <cstddef>
#include <string>

namespace winapi {

// Called by the code the build generates for a script; the arrays stay valid for the program's life.
void registerResourceScript(const char* scriptName, const unsigned char* text, std::size_t textSize,
                            const char* const* fileNames, const unsigned char* const* fileData,
                            const std::size_t* fileSizes, std::size_t fileCount);

class ResourceRegistry {
public:
  static const DialogTemplate* findDialog(LPCSTR name);
  static const IconResource* findIcon(LPCSTR name);
  static const std::string* findString(UINT id);
  static const VersionResource* version();
  // The bytes of a file a script names (e.g. an icon), or null.
  static const std::string* fileBytes(const IconResource& icon);
};

}  // namespace winapi
