/*
 * Looks resources up by id, the first match in script order winning, and turns script text into a
 * ResourceScript through a ScriptParser that lives for just that call.
 */
#include "resources/ResourceScript.h"

#include "resources/ScriptParser.h"

namespace winapi {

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
