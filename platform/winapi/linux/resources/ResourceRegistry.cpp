/*
 * Keeps the embedded scripts and answers resource lookups, both for the ResourceRegistry methods
 * and for the Win32 calls at the end. Registration only copies text and file bytes; the first
 * lookup that reaches a script parses it and keeps the result. Lookups go through the scripts in
 * registration order and stop at the first hit, so an earlier script wins over a later one with
 * the same name. Returned pointers lead into the kept parse results and file maps.
 */
#include "resources/ResourceRegistry.h"

#include "resources/ResourceScriptError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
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

// A function-local static exists from the first call on, so registrations made during static
// initialization do not depend on the order of source files.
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
      script.parsed = std::make_unique<ResourceScript>();
    }
  }
  return *script.parsed;
}

template <typename Found, typename Lookup>
const Found* firstFound(Lookup lookup) {
  for (RegisteredScript& script : registeredScripts()) {
    if (const Found* found = lookup(parsedScript(script))) return found;
  }
  return nullptr;
}

}  // namespace

void registerResourceScript(const char* scriptName, const unsigned char* text, std::size_t textSize,
                            const char* const* fileNames, const unsigned char* const* fileData,
                            const std::size_t* fileSizes, std::size_t fileCount) {
  RegisteredScript script{scriptName, std::string(reinterpret_cast<const char*>(text), textSize), {}, nullptr};
  for (std::size_t i = 0; i < fileCount; ++i) {
    // The key must be spelled as the script names the file, since fileBytes looks it up by that
    // text.
    script.files[fileNames[i]] = std::string(reinterpret_cast<const char*>(fileData[i]), fileSizes[i]);
  }
  // Growing the vector moves the entries, but each parse result stays at its heap address, so
  // pointers handed out earlier remain valid.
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
      // Found by address, not by name: two scripts may name the same file with different bytes.
      // The caller must pass the object findIcon returned, as a copy matches nothing.
      if (&own != &icon) continue;
      auto found = script.files.find(icon.file);
      return found == script.files.end() ? nullptr : &found->second;
    }
  }
  return nullptr;
}

}  // namespace winapi

using winapi::ResourceRegistry;

namespace {

// Strings live in blocks of 16 under the id (id / 16 + 1), as the resource compiler stores them.
bool stringBlockExists(UINT block) {
  // Block 2 covers ids 16 to 31, and one string among them is enough. For block 0 the start wraps
  // to a huge number, so the loop does not run and the answer is false.
  for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
    if (ResourceRegistry::findString(id)) return true;
  }
  return false;
}

bool resourceExists(LPCSTR name, LPCSTR type) {
  if (type == RT_DIALOG) return ResourceRegistry::findDialog(name) != nullptr;
  if (type == RT_GROUP_ICON) return ResourceRegistry::findIcon(name) != nullptr;
  if (type == RT_VERSION) return ResourceRegistry::version() != nullptr;
  if (type == RT_STRING) return IS_INTRESOURCE(name) && stringBlockExists(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
  return false;
}

struct FoundResource {
  LPCSTR type;
  std::string name;
};

// Numbered resources are named "#id", as the resource compiler names them.
std::string resourceKey(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return name;
  std::string key = std::to_string(reinterpret_cast<ULONG_PTR>(name));
  key.insert(key.begin(), '#');
  return key;
}

HRSRC handleFor(LPCSTR name, LPCSTR type) {
  // The same type and name give the same handle again. A deque keeps its elements in place when it
  // grows at the end, which a vector would not, so earlier handles stay valid.
  static std::deque<FoundResource> found;
  const std::string key = resourceKey(name);
  for (FoundResource& each : found) {
    if (each.type == type && each.name == key) return reinterpret_cast<HRSRC>(&each);
  }
  found.push_back({type, key});
  return reinterpret_cast<HRSRC>(&found.back());
}

}  // namespace

HRSRC WINAPI FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
  if (!resourceExists(name, type)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return handleFor(name, type);
}

int WINAPI LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  const std::string* text = ResourceRegistry::findString(id);
  // One byte is kept for the terminator: with bufferMax 5, "Settings" yields "Sett" and 4. A
  // missing string gives an empty buffer and 0.
  int copied = text ? std::min(static_cast<int>(text->size()), bufferMax - 1) : 0;
  if (copied > 0) std::memcpy(buffer, text->data(), static_cast<std::size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}
