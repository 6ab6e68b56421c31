// Limits of a one-line edit field as Windows applies them: a length counted in the bytes the text
// will be written in (UTF-8, or the legacy code page for a field read in it) and, without automatic
// scrolling, the width of the field.
// Typing or pasting that would pass a limit keeps as much of the insertion as fits, in whole
// characters; an insertion of which nothing fits is refused.
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace winapi {

class TextLimitValidator : public QValidator {
public:
  TextLimitValidator(QLineEdit* edit, bool fitWidth);

  void setByteLimit(int limit) { m_byteLimit = limit; }
  int byteLimit() const { return m_byteLimit; }
  // Whether the field's text goes back in the legacy code page where it can.
  void setLegacy(bool legacy) { m_legacy = legacy; }
  // The text the field showed before the change being validated.
  void setAcceptedText(const QString& text) { m_accepted = text; }

  State validate(QString& input, int& cursor) const override;

private:
  int byteLength(const QString& text) const;
  bool fits(const QString& text) const;
  QString longestFittingInsertion(const QString& before, const QString& inserted, const QString& after) const;

  QLineEdit* m_edit;
  bool m_fitWidth;
  int m_byteLimit;
  bool m_legacy = false;
  QString m_accepted;
};

}  // namespace winapi
