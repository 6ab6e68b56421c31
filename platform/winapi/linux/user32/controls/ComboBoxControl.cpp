#include "user32/controls/ComboBoxControl.h"

#include "qt/QtText.h"
#include "qt/WheelToFocus.h"
#include "user32/controls/FieldLineEdit.h"
#include "user32/controls/TextLimitValidator.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cstring>

namespace winapi {
ComboBoxControl::ComboBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget)
    : Window(new QComboBox(parentWidget), parent, entry.id, entry.style, entry.exStyle) {
  QComboBox* box = comboBox();
  if ((entry.style & 0x3) != CBS_DROPDOWNLIST) box->setLineEdit(new FieldLineEdit(box));
  box->setInsertPolicy(QComboBox::NoInsert);
  if (QLineEdit* edit = box->lineEdit()) {
    box->setCompleter(nullptr);
    m_validator = new TextLimitValidator(edit, (entry.style & CBS_AUTOHSCROLL) == 0);
    edit->setValidator(m_validator);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& now) { m_validator->setAcceptedText(now); });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { typedByUser(); });
  }
  QObject::connect(box, &QComboBox::activated, box, [this](int index) { chosenByUser(index); });
  // Qt puts the caret at the end of a chosen entry; the system's edit part shows its start.
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [this] { showStart(); });
  WheelToFocus::install(box);
  box->setCurrentIndex(-1);
}

QComboBox* ComboBoxControl::comboBox() const { return static_cast<QComboBox*>(widget()); }

LRESULT ComboBoxControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  QComboBox* box = comboBox();
  switch (message) {
    case CB_RESETCONTENT:
      box->clear();
      m_selection = CB_ERR;
      m_widestEntry = 0;
      return CB_OKAY;
    case CB_ADDSTRING:
      return addEntry(reinterpret_cast<const char*>(lParam));
    case CB_GETCOUNT:
      return box->count();
    case CB_SETCURSEL:
      return setSelection(wParam);
    case CB_GETCURSEL:
      return m_selection;
    case CB_GETLBTEXT:
      return entryText(wParam, lParam);
    case CB_GETLBTEXTLEN:
      return static_cast<int>(wParam) < box->count() ? static_cast<LRESULT>(toBytes(box->itemText(static_cast<int>(wParam))).size()) : CB_ERR;
    case CB_SETDROPPEDWIDTH:
      m_droppedWidth = static_cast<int>(std::min<WPARAM>(wParam, INT_MAX));
      applyListWidth();
      return droppedWidth();
    case CB_GETDROPPEDWIDTH:
      return droppedWidth();
    case CB_LIMITTEXT:
      if (m_validator) m_validator->setByteLimit(wParam == 0 ? INT_MAX - 1 : static_cast<int>(wParam));
      return TRUE;
    default:
      return Window::handleMessage(message, wParam, lParam);
  }
}

// Qt selects the first entry added to an empty box; Windows selects nothing and keeps the edit part.
LRESULT ComboBoxControl::addEntry(const char* bytes) {
  QComboBox* box = comboBox();
  // Read before addItem(), which may select the new entry and so replace what the user typed.
  std::string shown = text();
  box->addItem(fromBytes(bytes));
  fitListToEntry(box->count() - 1);
  if (m_selection == CB_ERR) {
    box->setCurrentIndex(-1);
    setText(shown);
  }
  return box->count() - 1;
}

LRESULT ComboBoxControl::setSelection(WPARAM index) {
  QComboBox* box = comboBox();
  int wanted = static_cast<int>(index);
  // Compared unsigned, so -1 becomes a huge value and counts as outside the list. With three
  // entries, 2 is selected, while 3 and -1 both clear the selection and return CB_ERR.
  bool inList = index < static_cast<WPARAM>(box->count());
  m_selection = inList ? wanted : CB_ERR;
  box->setCurrentIndex(m_selection);
  if (!inList && box->lineEdit()) box->lineEdit()->clear();
  return m_selection;
}

LRESULT ComboBoxControl::entryText(WPARAM index, LPARAM buffer) const {
  if (static_cast<int>(index) >= comboBox()->count() || !buffer) return CB_ERR;
  std::string bytes = toBytes(comboBox()->itemText(static_cast<int>(index)));
  // The terminating null is copied too, so the caller's buffer needs one byte more than
  // CB_GETLBTEXTLEN reports: "abc" writes 4 bytes and returns 3.
  std::memcpy(reinterpret_cast<char*>(buffer), bytes.c_str(), bytes.size() + 1);
  return static_cast<LRESULT>(bytes.size());
}

// The dropped-down list is as wide as its longest entry, so that no entry is cut. Only the new
// entry is measured: measuring the whole list at each one made filling it quadratic.
void ComboBoxControl::fitListToEntry(int index) {
  QAbstractItemView* list = comboBox()->view();
  const int width = list->sizeHintForIndex(list->model()->index(index, 0)).width();
  if (width <= m_widestEntry) return;
  m_widestEntry = width;
  applyListWidth();
}

// At least as wide as the program asked, as on Windows, and never narrower than an entry.
void ComboBoxControl::applyListWidth() {
  QAbstractItemView* list = comboBox()->view();
  const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  list->setMinimumWidth(std::max(m_widestEntry + scrollBar + 2 * list->frameWidth(), m_droppedWidth));
}

// Windows answers with the box's own width when that is wider than the width asked for.
int ComboBoxControl::droppedWidth() const { return std::max(m_droppedWidth, comboBox()->width()); }

void ComboBoxControl::showStart() {
  if (QLineEdit* edit = comboBox()->lineEdit()) edit->setCursorPosition(0);
}

void ComboBoxControl::chosenByUser(int index) {
  // Set before the parent is told, so that CB_GETCURSEL asked from its CBN_SELCHANGE handler gives
  // the new entry.
  m_selection = index;
  commandParent(CBN_SELCHANGE);
}

void ComboBoxControl::typedByUser() {
  m_selection = CB_ERR;
  commandParent(CBN_EDITCHANGE);
}

std::string ComboBoxControl::text() const {
  QComboBox* box = comboBox();
  return toBytes(box->lineEdit() ? box->lineEdit()->text() : box->currentText());
}

void ComboBoxControl::setText(const std::string& bytes) {
  QLineEdit* edit = comboBox()->lineEdit();
  // Without an edit part the text is that of the selected entry, and setting it does nothing.
  if (!edit) return;
  edit->setValidator(nullptr);  // the limit holds the user only, as in the edit control
  edit->setText(fromBytes(bytes));
  edit->setValidator(m_validator);
  showStart();
}

Window* makeComboBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget) {
  return new ComboBoxControl(entry, parent, parentWidget);
}

}  // namespace winapi
