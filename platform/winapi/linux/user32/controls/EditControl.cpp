#include "user32/controls/EditControl.h"

#include "Utf8.h"
#include "qt/QtText.h"
#include "user32/controls/FieldLineEdit.h"
#include "user32/controls/TextLimitValidator.h"

#include <algorithm>
#include <climits>

namespace winapi {
namespace {

// EM_LIMITTEXT with 0 asks for the largest limit.
constexpr int kLargestByteLimit = INT_MAX - 1;

}  // namespace

EditControl::EditControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget)
    : Window(new FieldLineEdit(parentWidget), parent, entry.id, entry.style, entry.exStyle) {
  QLineEdit* edit = lineEdit();
  edit->setFrame((entry.style & WS_BORDER) != 0 || (entry.exStyle & WS_EX_CLIENTEDGE) != 0);
  edit->setReadOnly((entry.style & ES_READONLY) != 0);
  edit->setMaxLength(32767);
  m_validator = new TextLimitValidator(edit, (entry.style & ES_AUTOHSCROLL) == 0);
  edit->setValidator(m_validator);
  setText(entry.text);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { m_edited = true; });
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& now) {
    m_validator->setAcceptedText(now);
    commandParent(EN_CHANGE);
  });
}

QLineEdit* EditControl::lineEdit() const { return static_cast<QLineEdit*>(widget()); }

LRESULT EditControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case EM_LIMITTEXT:
      // Clamped before the cast, since a value such as 3000000000 would turn negative as an int;
      // it becomes 2147483646.
      m_validator->setByteLimit(wParam == 0 ? kLargestByteLimit : static_cast<int>(std::min<WPARAM>(wParam, kLargestByteLimit)));
      return 0;
    case EM_GETLIMITTEXT:
      return m_validator->byteLimit();
    default:
      return Window::handleMessage(message, wParam, lParam);
  }
}

std::string EditControl::text() const {
  if (!m_edited) return m_setBytes;
  return toBytes(lineEdit()->text(), m_readAsLegacy);
}

void EditControl::setText(const std::string& bytes) {
  m_setBytes = bytes;
  m_edited = false;
  m_readAsLegacy = !velmora::Utf8::isValid(bytes);
  m_validator->setLegacy(m_readAsLegacy);
  const QString shown = fromBytes(bytes);
  // The text the field shows already (a save or a load gives the user's own text back) keeps the
  // caret, the selection and what there is to undo.
  if (shown == lineEdit()->text()) return;
  // Qt validates even text set by the program; Windows holds only the user to the limit.
  lineEdit()->setValidator(nullptr);
  lineEdit()->setText(shown);
  lineEdit()->setValidator(m_validator);
  // Qt leaves the caret at the end; the system's edit control shows the start of new text.
  lineEdit()->setCursorPosition(0);
}

Window* makeEditControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget) {
  return new EditControl(entry, parent, parentWidget);
}

}  // namespace winapi
