// What a resource script says, as far as this program uses resource scripts: dialog templates,
// icons, the string table and the version data. The text is read once; lookups are by the names
// and numbers Windows uses (MAKEINTRESOURCE or a string).
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace winapi {

// A resource name: a number (MAKEINTRESOURCE) or a case-insensitive string.
struct ResourceId {
  int number = -1;
  std::string name;

  bool matches(LPCSTR wanted) const;
};

struct DialogControl {
  std::string className;  // "BUTTON", "EDIT", "COMBOBOX", "STATIC" or what CONTROL names
  std::string text;       // bytes; for an icon the resource name, e.g. "128"
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  ResourceId id;
  bool extended = false;  // DIALOGEX
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string caption;
  int fontPointSize = 0;
  std::string fontName;
  std::vector<DialogControl> controls;
};

struct IconResource {
  ResourceId id;
  std::string file;  // as the script names it, relative to the script
};

struct VersionResource {
  std::array<WORD, 4> fileVersion{};
  std::array<WORD, 4> productVersion{};
  // Block name (e.g. "040904B0") to its VALUE entries, without their trailing NULs.
  std::map<std::string, std::map<std::string, std::string>> stringBlocks;
};

struct ResourceScript {
  std::vector<DialogTemplate> dialogs;
  std::vector<IconResource> icons;
  std::map<UINT, std::string> strings;
  std::optional<VersionResource> version;

  const DialogTemplate* findDialog(LPCSTR name) const;
  const IconResource* findIcon(LPCSTR name) const;
};

// Thrown with a message that names the line, e.g. "line 12: unknown statement 'MENU'".
class ResourceScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

ResourceScript parseResourceScript(const std::string& text);

}  // namespace winapi
