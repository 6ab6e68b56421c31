/*
 * Holds the registered resource scripts with their files and answers lookups from them.
 * Registration only stores copies; a script is parsed when a lookup first reaches it. Lookups go
 * through the scripts in order of registration and return the first match, so an earlier script
 * hides a later one with the same resource. Results are pointers into the stored data, owned by
 * the registry.
 */
#include "ResourceRegistry.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace winapi {
namespace {

struct RegisteredScript {
  std::string name;
  std::string text;
  std::map<std::string, std::string> files;
  std::unique_ptr<ResourceScript> parsed;  // made on first use
};

// A function-local static exists by the first call, so scripts can be registered during static
// initialisation.
std::vector<RegisteredScript>& registeredScripts() {
  static std::vector<RegisteredScript> scripts;
  return scripts;
}

// A script that does not parse is reported once and then serves nothing.
const ResourceScript& parsedScript(RegisteredScript& script) {
  if (!script.parsed) {
    try {
      script.parsed = std::make_unique<ResourceScript>(parseResourceScript(script.text));
    } catch (const ResourceScriptError& error) {
      std::fprintf(stderr, "%s: %s\n", script.name.c_str(), error.what());
      // The empty script makes parsed non-null, which stops later lookups from parsing and
      // reporting again.
      script.parsed = std::make_unique<ResourceScript>();
    }
  }
  // The parsed script lives on the heap, so references into it stay valid when a later
  // registration makes the vector move its elements.
  return *script.parsed;
}

template <typename Found, typename Lookup>
const Found* firstFound(Lookup lookup) {
  for (RegisteredScript& script : registeredScripts()) {
    // Scripts after the first match are not parsed for this lookup.
    if (const Found* found = lookup(parsedScript(script))) return found;
  }
  return nullptr;
}

}  // namespace

// Copies the names, text and file contents, so the caller's arrays need not outlive the call.
// Sizes are given explicitly, so the data may contain null bytes.
void registerResourceScript(const char* scriptName, const unsigned char* text, std::size_t textSize,
                            const char* const* fileNames, const unsigned char* const* fileData,
                            const std::size_t* fileSizes, std::size_t fileCount) {
  RegisteredScript script{scriptName, std::string(reinterpret_cast<const char*>(text), textSize), {}, nullptr};
  for (std::size_t i = 0; i < fileCount; ++i) {
    script.files[fileNames[i]] = std::string(reinterpret_cast<const char*>(fileData[i]), fileSizes[i]);
  }
  registeredScripts().push_back(std::move(script));
}

const DialogTemplate* ResourceRegistry::findDialog(LPCSTR name) {
  return firstFound<DialogTemplate>([name](const ResourceScript& script) { return script.findDialog(name); });
}

const IconResource* ResourceRegistry::findIcon(LPCSTR name) {
  return firstFound<IconResource>([name](const ResourceScript& script) { return script.findIcon(name); });
}

const std::string* ResourceRegistry::findString(UINT id) {
  return firstFound<std::string>([id](const ResourceScript& script) -> const std::string* {
    auto found = script.strings.find(id);
    return found == script.strings.end() ? nullptr : &found->second;
  });
}

const VersionResource* ResourceRegistry::version() {
  return firstFound<VersionResource>([](const ResourceScript& script) {
    return script.version ? &*script.version : nullptr;
  });
}

const std::string* ResourceRegistry::fileBytes(const IconResource& icon) {
  for (RegisteredScript& script : registeredScripts()) {
    const ResourceScript& parsed = parsedScript(script);
    for (const IconResource& own : parsed.icons) {
      // Compares addresses, not file names, because two scripts may use one name for different
      // files. The icon must therefore be the object that findIcon returned; a copy of it finds
      // nothing.
      if (&own != &icon) continue;
      auto found = script.files.find(icon.file);
      return found == script.files.end() ? nullptr : &found->second;
    }
  }
  return nullptr;
}

}  // namespace winapi
