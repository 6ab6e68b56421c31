#include "user32/controls/TextLimitValidator.h"

#include "qt/QtText.h"

#include <windows.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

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
void spaceOutControls(QString& text, int from, int to) {
  for (int i = from; i < to; ++i)
    if (text[i].category() == QChar::Other_Control) text[i] = QLatin1Char(' ');
}

}  // namespace

TextLimitValidator::TextLimitValidator(QLineEdit* edit, bool fitWidth)
    : QValidator(edit), m_edit(edit), m_fitWidth(fitWidth), m_byteLimit(kDefaultByteLimit) {}

int TextLimitValidator::utf8Length(const QString& text) { return static_cast<int>(text.toUtf8().size()); }

int TextLimitValidator::byteLength(const QString& text) const {
  return static_cast<int>(toBytes(text, m_windows1252).size());
}

QString TextLimitValidator::truncateToBytes(const QString& text, int maxBytes, bool singleByte) {
  if (singleByte) return text.left(std::max(maxBytes, 0));
  int bytes = 0;
  int end = 0;
  while (end < text.size()) {
    int units = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    int size = utf8Length(text.mid(end, units));
    if (bytes + size > maxBytes) break;
    bytes += size;
    end += units;
  }
  return text.left(end);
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

QString TextLimitValidator::longestFittingInsertion(const QString& before, const QString& inserted,
                                                    const QString& after) const {
  // Each character is one byte when the whole result fits the code page the field was read in.
  const bool singleByte = m_windows1252 && byteLength(before + inserted + after) == (before + inserted + after).size();
  QString kept = truncateToBytes(inserted, m_byteLimit - byteLength(before) - byteLength(after), singleByte);
  while (!kept.isEmpty() && !fits(before + kept + after)) {
    kept.chop(kept.size() >= 2 && kept[kept.size() - 1].isLowSurrogate() ? 2 : 1);
  }
  return kept;
}

// What does not fit is refused with a beep, as the system's edit control sounds one.
QValidator::State TextLimitValidator::validate(QString& input, int& cursor) const {
  const int prefix = commonPrefix(m_accepted, input);
  const int suffix = commonSuffix(m_accepted, input, prefix);
  spaceOutControls(input, prefix, static_cast<int>(input.size()) - suffix);
  if (fits(input)) return Acceptable;
  // Shrinking text that is already past a limit (one lowered later) is allowed, growing it is not.
  if (byteLength(input) <= byteLength(m_accepted) && input.size() < m_accepted.size()) return Acceptable;
  QString before = input.left(prefix);
  QString after = input.right(suffix);
  const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
  QString kept = longestFittingInsertion(before, inserted, after);
  if (kept.size() < inserted.size()) MessageBeep(MB_OK);
  if (kept.isEmpty()) return Invalid;
  input = before + kept + after;
  cursor = static_cast<int>(before.size() + kept.size());
  return fits(input) ? Acceptable : Invalid;
}

}  // namespace winapi
