/*
 * Reads resource script tokens by recursive descent and fills one ResourceScript, which parse
 * hands over when the tokens run out. The statement method picks the reader for each resource, and
 * that reader consumes the resource to its end. Ids, coordinates and styles all go through
 * styleExpression, which keeps bits to set apart from bits a NOT clears, so that a control can
 * also lose bits it has by default. The first error throws out of parse, so a caller gets a whole
 * script or none.
 */
#include "resources/ScriptParser.h"

#include "resources/ResourceSymbols.h"

#include <strings.h>

namespace winapi {
namespace {

// Control statements with the styles the resource compiler gives them: the default when the
// statement names no style, the base that a named style is added to. All get WS_CHILD | WS_VISIBLE.
struct ControlStatement {
  const char* keyword;
  const char* className;
  DWORD defaultStyle;
  DWORD baseStyle;
  bool hasText;
};

// COMBOBOX is the odd one: without a style it gets CBS_SIMPLE | WS_TABSTOP, but once the script
// names a style the tab stop must be named as well.
constexpr ControlStatement kControlStatements[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, SS_LEFT | WS_GROUP, true},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, SS_CENTER | WS_GROUP, true},
    {"ICON", "STATIC", SS_ICON, SS_ICON, true},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, BS_GROUPBOX, true},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, 0, false},
};

const ControlStatement* findControlStatement(const std::string& keyword) {
  for (const ControlStatement& statement : kControlStatements) {
    if (strcasecmp(statement.keyword, keyword.c_str()) == 0) return &statement;
  }
  return nullptr;
}

bool sameWord(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }

}  // namespace

ResourceScript ScriptParser::parse() {
  while (!m_in.atEnd()) statement();
  // Moves the result out, so a parser serves for one parse only.
  return std::move(m_script);
}

void ScriptParser::statement() {
  ScriptToken first = m_in.take();
  // STRINGTABLE has no id in front, so it is checked before the first token is taken as one.
  if (first.kind == ScriptToken::Kind::Word && sameWord(first.text, "STRINGTABLE")) {
    stringTable();
    return;
  }
  if (first.kind != ScriptToken::Kind::Word && first.kind != ScriptToken::Kind::Number) {
    m_in.failAt(first.line, "unexpected '" + first.text + "'");
  }
  ScriptToken type = m_in.take();
  ResourceId id = resourceId(first);
  if (type.kind == ScriptToken::Kind::Word && sameWord(type.text, "ICON")) {
    icon(id);
  } else if (type.kind == ScriptToken::Kind::Word && sameWord(type.text, "DIALOG")) {
    dialog(id, false);
  } else if (type.kind == ScriptToken::Kind::Word && sameWord(type.text, "DIALOGEX")) {
    dialog(id, true);
  } else if (type.kind == ScriptToken::Kind::Word && sameWord(type.text, "VERSIONINFO")) {
    versionInfo();
  } else {
    m_in.failAt(first.line, "unknown statement '" + first.text + " " + type.text + "'");
  }
}

ResourceId ScriptParser::resourceId(const ScriptToken& token) const {
  if (token.kind == ScriptToken::Kind::Number) return {static_cast<int>(token.value), ""};
  // Number -1 marks a named resource, which ResourceId::matches then compares by text.
  return {-1, token.text};
}

void ScriptParser::icon(const ResourceId& id) { m_script.icons.push_back({id, stringLiteral()}); }

void ScriptParser::dialog(const ResourceId& id, bool extended) {
  DialogTemplate dialog;
  dialog.id = id;
  dialog.extended = extended;
  // Stands unless a STYLE statement replaces it.
  dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  dialog.x = number();
  expectComma();
  dialog.y = number();
  expectComma();
  dialog.cx = number();
  expectComma();
  dialog.cy = number();
  if (extended && m_in.skipPunct(',')) number();  // help id
  while (!m_in.nextIsWord("BEGIN") && !m_in.nextIsPunct('{')) dialogOption(dialog);
  beginBlock();
  while (!endOfBlock()) dialogControl(dialog);
  m_script.dialogs.push_back(std::move(dialog));
}

void ScriptParser::dialogOption(DialogTemplate& dialog) {
  ScriptToken option = m_in.take();
  if (sameWord(option.text, "STYLE")) {
    StyleBits bits = styleExpression();
    // STYLE replaces the default, but FONT may have come before it, so DS_SETFONT is carried over.
    dialog.style = (bits.set & ~bits.cleared) | (dialog.style & DS_SETFONT);
  } else if (sameWord(option.text, "EXSTYLE")) {
    StyleBits bits = styleExpression();
    dialog.exStyle = bits.set & ~bits.cleared;
  } else if (sameWord(option.text, "CAPTION")) {
    dialog.caption = stringLiteral();
    dialog.style |= WS_CAPTION;
  } else if (sameWord(option.text, "FONT")) {
    dialog.fontPointSize = number();
    expectComma();
    dialog.fontName = stringLiteral();
    while (m_in.skipPunct(',')) number();  // weight, italic, character set
    dialog.style |= DS_SETFONT;
  } else {
    m_in.failAt(option.line, "unknown dialog statement '" + option.text + "'");
  }
}

void ScriptParser::dialogControl(DialogTemplate& dialog) {
  ScriptToken keyword = m_in.take();
  DialogControl control;
  DWORD style = 0;
  const ControlStatement* statement = findControlStatement(keyword.text);
  bool generic = sameWord(keyword.text, "CONTROL");
  if (!statement && !generic) m_in.failAt(keyword.line, "unknown control statement '" + keyword.text + "'");
  // CONTROL writes text, id, class, style, then the rectangle; the other statements take their
  // class from the table and write an optional style after the rectangle.
  if (generic || statement->hasText) {
    control.text = controlText();
    expectComma();
  }
  control.id = number();
  expectComma();
  StyleBits bits;
  if (generic) {
    control.className = controlText();
    expectComma();
    bits = styleExpression();
    expectComma();
  } else {
    control.className = statement->className;
  }
  control.x = number();
  expectComma();
  control.y = number();
  bool isIcon = statement && sameWord(keyword.text, "ICON");
  // An icon's size is optional. Its comma is taken by this test, other controls' by expectComma
  // below, so the comma is consumed once; without a size cx and cy stay 0.
  if (!isIcon || m_in.skipPunct(',')) {
    if (!isIcon) expectComma();
    control.cx = number();
    expectComma();
    control.cy = number();
  }
  if (generic) {
    style = bits.set;
  } else if (m_in.skipPunct(',')) {
    bits = styleExpression();
    style = statement->baseStyle | bits.set;
  } else {
    style = statement->defaultStyle;
  }
  // Clearing comes last so that NOT reaches the defaults too: EDITTEXT with NOT WS_BORDER keeps
  // WS_TABSTOP from the table and loses the border, and NOT WS_VISIBLE hides a control.
  control.style = (WS_CHILD | WS_VISIBLE | style) & ~bits.cleared;
  if (m_in.skipPunct(',')) {
    StyleBits ex = styleExpression();
    control.exStyle = ex.set & ~ex.cleared;
  }
  dialog.controls.push_back(std::move(control));
}

void ScriptParser::stringTable() {
  beginBlock();
  while (!endOfBlock()) {
    UINT id = static_cast<UINT>(number());
    // The comma between id and text is optional; a repeated id keeps the later text.
    m_in.skipPunct(',');
    m_script.strings[id] = stringLiteral();
  }
}

void ScriptParser::versionInfo() {
  VersionResource version;
  while (!m_in.nextIsWord("BEGIN") && !m_in.nextIsPunct('{')) {
    ScriptToken field = m_in.take();
    bool file = sameWord(field.text, "FILEVERSION");
    if (file || sameWord(field.text, "PRODUCTVERSION")) {
      std::array<WORD, 4>& parts = file ? version.fileVersion : version.productVersion;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) expectComma();
        // All four parts are required, and each is cut to 16 bits.
        parts[i] = static_cast<WORD>(number());
      }
    } else if (field.kind == ScriptToken::Kind::Word) {
      // The value is parsed and dropped, to reach the next field.
      styleExpression();  // FILEFLAGSMASK, FILEFLAGS, FILEOS, FILETYPE, FILESUBTYPE
    } else {
      m_in.failAt(field.line, "unexpected '" + field.text + "' in VERSIONINFO");
    }
  }
  versionBlock(version, "");
  // A second VERSIONINFO in the same script replaces the first.
  m_script.version = std::move(version);
}

void ScriptParser::versionBlock(VersionResource& version, const std::string& blockName) {
  beginBlock();
  while (!endOfBlock()) {
    ScriptToken entry = m_in.take();
    if (sameWord(entry.text, "BLOCK")) {
      // Only the innermost name is passed on: a VALUE in BLOCK "040904E4" inside BLOCK
      // "StringFileInfo" is filed under "040904E4".
      versionBlock(version, stringLiteral());
    } else if (sameWord(entry.text, "VALUE")) {
      versionValue(version, blockName);
    } else {
      m_in.failAt(entry.line, "unknown version statement '" + entry.text + "'");
    }
  }
}

void ScriptParser::versionValue(VersionResource& version, const std::string& blockName) {
  std::string key = stringLiteral();
  while (m_in.skipPunct(',')) {
    if (m_in.peek().kind == ScriptToken::Kind::String) {
      // With several strings after one key the last one stays.
      version.stringBlocks[blockName][key] = stringLiteral();
    } else {
      number();  // e.g. the language and code page of "Translation"
    }
  }
}

void ScriptParser::beginBlock() {
  if (!m_in.nextIsWord("BEGIN") && !m_in.nextIsPunct('{')) m_in.fail("expected BEGIN");
  m_in.take();
}

bool ScriptParser::endOfBlock() {
  // Tested first, so a script that breaks off inside a block is reported as such and not as an
  // unknown entry.
  if (m_in.atEnd()) m_in.fail("missing END");
  if (!m_in.nextIsWord("END") && !m_in.nextIsPunct('}')) return false;
  m_in.take();
  return true;
}

void ScriptParser::expectComma() {
  if (!m_in.skipPunct(',')) m_in.fail("expected ',' before '" + m_in.peek().text + "'");
}

std::string ScriptParser::stringLiteral() {
  if (m_in.peek().kind != ScriptToken::Kind::String) m_in.fail("expected a quoted string");
  return m_in.take().text;
}

// Text of a control: a string, or a resource name or number (an icon's).
std::string ScriptParser::controlText() {
  ScriptToken token = m_in.peek();
  if (token.kind == ScriptToken::Kind::String) return m_in.take().text;
  // A word the symbol table knows is a number here, so it falls through to number(), which also
  // turns 128 into "128"; other words are taken as names.
  if (token.kind == ScriptToken::Kind::Word && !resourceSymbolValue(token.text)) return m_in.take().text;
  return std::to_string(number());
}

int ScriptParser::number() {
  StyleBits bits = styleExpression();
  return static_cast<int>(bits.set & ~bits.cleared);
}

// Terms are merged, not applied in order: WS_POPUP | NOT WS_VISIBLE gives set = WS_POPUP and
// cleared = WS_VISIBLE, and callers that want a value remove the cleared bits at the end, wherever
// the NOT stood.
ScriptParser::StyleBits ScriptParser::styleExpression() {
  StyleBits result = styleTerm();
  while (m_in.nextIsPunct('|') || m_in.nextIsPunct('+')) {
    m_in.take();
    StyleBits next = styleTerm();
    result.set |= next.set;
    result.cleared |= next.cleared;
  }
  return result;
}

ScriptParser::StyleBits ScriptParser::styleTerm() {
  if (m_in.nextIsWord("NOT")) {
    m_in.take();
    // NOT covers one term: NOT WS_BORDER | WS_TABSTOP clears the border and sets the tab stop,
    // while NOT (WS_BORDER | WS_TABSTOP) clears both.
    StyleBits removed = styleTerm();
    return {0, removed.set};
  }
  if (m_in.skipPunct('(')) {
    StyleBits inner = styleExpression();
    if (!m_in.skipPunct(')')) m_in.fail("expected ')'");
    return inner;
  }
  // Negation is done unsigned, where it wraps: -1 becomes 0xFFFFFFFF, which number() turns back
  // into -1.
  if (m_in.skipPunct('-')) return {static_cast<DWORD>(0u - styleTerm().set), 0};
  if (m_in.skipPunct('~')) return {~styleTerm().set, 0};
  ScriptToken token = m_in.take();
  if (token.kind == ScriptToken::Kind::Number) return {token.value, 0};
  if (token.kind == ScriptToken::Kind::Word) {
    if (auto value = resourceSymbolValue(token.text)) return {*value, 0};
    m_in.failAt(token.line, "unknown name '" + token.text + "'");
  }
  m_in.failAt(token.line, "expected a number before '" + token.text + "'");
}

}  // namespace winapi
