// Limits of a one-line edit field as Windows applies them: a length counted in the bytes the text
// will be written in (UTF-8, or the legacy code page for a field read in it) and, without automatic
// scrolling, the width of the field.
// Typing or pasting that would pass a limit keeps as much of the insertion as fits, in whole
// characters; an insertion of which nothing fits is refused. An insertion that must change (cut,
// or its tabs and line breaks made spaces) is refused too and held, for the field to insert as it
// is kept (FieldLineEdit): text changed during validation costs the field its undo history.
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

  // What replaces which characters of the accepted text.
  struct Insertion {
    int start = 0;
    int replaced = 0;
    QString text;
  };

  State validate(QString& input, int& cursor) const override;
  // The kept form of the insertion refused last, once.
  bool takeHeldInsertion(Insertion& kept) const;
  void dropHeldInsertion() const { m_holding = false; }

private:
  int byteLength(const QString& text) const;
  bool fits(const QString& text) const;
  QString longestFittingInsertion(const QString& before, const QString& inserted, const QString& after) const;

  QLineEdit* m_edit;
  bool m_fitWidth;
  int m_byteLimit;
  bool m_legacy = false;
  QString m_accepted;
  mutable Insertion m_held;
  mutable bool m_holding = false;
};

}  // namespace winapi
