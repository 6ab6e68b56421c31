// Reads the statements of a resource script into a ResourceScript: ICON, DIALOG and DIALOGEX with
// their options and controls, STRINGTABLE and VERSIONINFO.
#pragma once

#include "resources/ResourceScript.h"
#include "resources/ScriptLexer.h"

namespace winapi {

class ScriptParser {
public:
  explicit ScriptParser(const std::string& text) : m_in(text) {}

  ResourceScript parse();

private:
  // A style expression: bits set, and bits removed with NOT.
  struct StyleBits {
    DWORD set = 0;
    DWORD cleared = 0;
  };

  void statement();
  ResourceId resourceId(const ScriptToken& token) const;
  void icon(const ResourceId& id);
  void dialog(const ResourceId& id, bool extended);
  void dialogOption(DialogTemplate& dialog);
  void dialogControl(DialogTemplate& dialog);
  void stringTable();
  void versionInfo();
  void versionBlock(VersionResource& version, const std::string& blockName);
  void versionValue(VersionResource& version, const std::string& blockName);

  void beginBlock();
  bool endOfBlock();  // consumes END or }
  void expectComma();
  std::string stringLiteral();
  std::string controlText();
  int number();
  StyleBits styleExpression();
  StyleBits styleTerm();

  ScriptLexer m_in;
  ResourceScript m_script;
};

}  // namespace winapi
