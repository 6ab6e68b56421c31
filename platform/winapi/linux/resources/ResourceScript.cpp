#include "resources/ResourceScript.h"

#include "resources/ScriptParser.h"

#include <cstdlib>
#include <strings.h>

namespace winapi {

bool ResourceId::matches(LPCSTR wanted) const {
  if (IS_INTRESOURCE(wanted)) return number == static_cast<int>(reinterpret_cast<ULONG_PTR>(wanted));
  if (wanted[0] == '#') return number == std::atoi(wanted + 1);
  return number < 0 && strcasecmp(name.c_str(), wanted) == 0;
}

const DialogTemplate* ResourceScript::findDialog(LPCSTR name) const {
  for (const DialogTemplate& dialog : dialogs) {
    if (dialog.id.matches(name)) return &dialog;
  }
  return nullptr;
}

const IconResource* ResourceScript::findIcon(LPCSTR name) const {
  for (const IconResource& icon : icons) {
    if (icon.id.matches(name)) return &icon;
  }
  return nullptr;
}

ResourceScript parseResourceScript(const std::string& text) { return ScriptParser(text).parse(); }

}  // namespace winapi
