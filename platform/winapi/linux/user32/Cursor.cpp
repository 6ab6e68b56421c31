// Cursors: the standard ones, shown over the whole application while set.
#include "qt/Application.h"

#include <windows.h>

#include <QApplication>
#include <QCursor>

namespace {

struct StandardCursor {
  LPCSTR name;
  Qt::CursorShape shape;
};

// The handle of a standard cursor is its entry here.
const StandardCursor kStandardCursors[] = {
    {IDC_ARROW, Qt::ArrowCursor},
    {IDC_WAIT, Qt::WaitCursor},
};

// Compares the handle with the addresses of the table's entries and never reads through it, so a
// null or foreign handle just gives null.
const StandardCursor* cursorOf(HCURSOR cursor) {
  for (const StandardCursor& standard : kStandardCursors) {
    if (cursor == reinterpret_cast<HCURSOR>(const_cast<StandardCursor*>(&standard))) return &standard;
  }
  return nullptr;
}

HCURSOR& currentCursor() {
  static HCURSOR current = nullptr;
  return current;
}

}  // namespace

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name) {
  for (const StandardCursor& standard : kStandardCursors) {
    // Standard cursor names are small integers cast to pointers, not strings: a string comparison
    // would read an invalid address.
    if (standard.name == name) return reinterpret_cast<HCURSOR>(const_cast<StandardCursor*>(&standard));
  }
  return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  winapi::ensureApplication();
  HCURSOR previous = currentCursor();
  // Qt stacks override cursors. Taking the old one off first keeps repeated calls from piling up.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  const StandardCursor* standard = cursorOf(cursor);
  // Arrow, null and unknown handles set no override, which lets each widget show its own cursor.
  if (standard && standard->shape != Qt::ArrowCursor) QApplication::setOverrideCursor(QCursor(standard->shape));
  currentCursor() = cursor;
  return previous;
}
