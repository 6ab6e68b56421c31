// The line edit of an edit control and of a list's edit part. Qt forgets a field's whole undo
// history when its validator changes the text it is given, so the limits refuse such an insertion
// and this field inserts what they kept once Qt has finished with the event: pasted tabs that
// became spaces and a paste cut at the limit are then one step to undo like any other.
#pragma once

#include <QLineEdit>

namespace winapi {

class FieldLineEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

protected:
  bool event(QEvent* event) override;
};

}  // namespace winapi
