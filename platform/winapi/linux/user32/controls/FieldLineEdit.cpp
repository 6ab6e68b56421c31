#include "user32/controls/FieldLineEdit.h"

#include "user32/controls/TextLimitValidator.h"

namespace winapi {

// Every way the user puts text in (keys, the context menu, the middle button, a drop, an input
// method) is an event of the field, so the kept insertion lands where the refused one would have,
// before the next one. What was refused outside the field's own events (a list showing a chosen
// entry too wide for it) was no user's insertion.
bool FieldLineEdit::event(QEvent* event) {
  const auto* limits = dynamic_cast<const TextLimitValidator*>(validator());
  if (limits) limits->dropHeldInsertion();
  const bool handled = QLineEdit::event(event);
  if (limits) {
    TextLimitValidator::Insertion kept;
    if (limits->takeHeldInsertion(kept)) {
      setSelection(kept.start, kept.replaced);
      insert(kept.text);
    }
  }
  return handled;
}

}  // namespace winapi
