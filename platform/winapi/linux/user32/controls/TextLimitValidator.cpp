#include "user32/controls/TextLimitValidator.h"

#include "qt/QtText.h"

#include <windows.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <vector>

namespace winapi {
namespace {

// What Windows gives a new edit control before EM_LIMITTEXT.
constexpr int kDefaultByteLimit = 30000;

int commonPrefix(const QString& a, const QString& b) {
  int n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

int commonSuffix(const QString& a, const QString& b, int prefix) {
  int n = 0;
  while (n < a.size() - prefix && n < b.size() - prefix && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

// A single-line field holds no line breaks or tabs: pasted ones become spaces, as the lines would
// run together anyway.
QString spacedOut(QString text) {
  for (QChar& character : text)
    if (character.category() == QChar::Other_Control) character = QLatin1Char(' ');
  return text;
}

}  // namespace

TextLimitValidator::TextLimitValidator(QLineEdit* edit, bool fitWidth)
    : QValidator(edit), m_edit(edit), m_fitWidth(fitWidth), m_byteLimit(kDefaultByteLimit) {}

int TextLimitValidator::byteLength(const QString& text) const {
  return static_cast<int>(toBytes(text, m_legacy).size());
}

bool TextLimitValidator::fits(const QString& text) const {
  if (byteLength(text) > m_byteLimit) return false;
  if (!m_fitWidth) return true;
  QStyleOptionFrame option;
  option.initFrom(m_edit);
  option.lineWidth = m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit) : 0;
  QRect area = m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit);
  QMargins margins = m_edit->textMargins();
  int room = area.width() - margins.left() - margins.right() - 4;  // the text's own side margins
  return m_edit->fontMetrics().horizontalAdvance(text) <= room;
}

// Both limits only grow with the text (a character takes no more bytes in the legacy code page
// than in UTF-8), so the longest start that fits is found by halving, over whole characters:
// a double-byte code page counts two bytes where UTF-8 counts three.
QString TextLimitValidator::longestFittingInsertion(const QString& before, const QString& inserted,
                                                    const QString& after) const {
  std::vector<qsizetype> ends{0};
  for (qsizetype end = 0; end < inserted.size();) {
    end += inserted[end].isHighSurrogate() && end + 1 < inserted.size() ? 2 : 1;
    ends.push_back(end);
  }
  std::size_t low = 0;
  std::size_t high = ends.size() - 1;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(before + inserted.left(ends[middle]) + after))
      low = middle;
    else
      high = middle - 1;
  }
  return inserted.left(ends[low]);
}

// What does not fit is refused with a beep, as the system's edit control sounds one.
QValidator::State TextLimitValidator::validate(QString& input, int&) const {
  const int prefix = commonPrefix(m_accepted, input);
  const int suffix = commonSuffix(m_accepted, input, prefix);
  const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
  const QString spaced = spacedOut(inserted);
  if (spaced == inserted) {
    if (fits(input)) return Acceptable;
    // Shrinking text that is already past a limit (one lowered later) is allowed, growing it is not.
    if (byteLength(input) <= byteLength(m_accepted) && input.size() < m_accepted.size()) return Acceptable;
  }
  const QString kept = longestFittingInsertion(input.left(prefix), spaced, input.right(suffix));
  if (kept.size() < spaced.size()) MessageBeep(MB_OK);
  if (!kept.isEmpty()) {
    m_held = {prefix, static_cast<int>(m_accepted.size()) - prefix - suffix, kept};
    m_holding = true;
  }
  return Invalid;
}

bool TextLimitValidator::takeHeldInsertion(Insertion& kept) const {
  if (!m_holding) return false;
  m_holding = false;
  kept = m_held;
  return true;
}

}  // namespace winapi
