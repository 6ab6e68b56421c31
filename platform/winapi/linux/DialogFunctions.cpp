// Dialog boxes: modal and modeless dialogs from the registered templates, and their end.
#include "Application.h"
#include "DialogBuilder.h"
#include "DialogKeys.h"
#include "DialogWindow.h"
#include "ResourceRegistry.h"
#include "Timers.h"

#include <QWidget>

using winapi::DialogWindow;
using winapi::Window;

namespace {

// Null means that no template has this name, with the last error set for the caller.
DialogWindow* makeDialog(LPCSTR templateName, HWND parent, DLGPROC dialogProc) {
  winapi::ensureApplication();
  winapi::DialogKeys::install();
  const winapi::DialogTemplate* found = winapi::ResourceRegistry::findDialog(templateName);
  if (!found) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return winapi::buildDialog(*found, Window::fromHandle(parent), dialogProc);
}

// As on Windows, the owner takes no input while its modal dialog runs, and has its focus back after.
class DisabledOwner {
public:
  DisabledOwner(Window* owner, DialogWindow& dialog) : m_owner(owner ? owner->handle() : nullptr) {
    // An owner that is already disabled is left alone, so that closing this dialog does not enable
    // a window that something else disabled. A null m_owner tells the destructor that there is
    // nothing to undo.
    if (!m_owner || !IsWindowEnabled(m_owner)) {
      m_owner = nullptr;
      return;
    }
    // Read before the owner is disabled, because disabling a window can take the focus from it.
    m_focus = GetFocus();
    EnableWindow(m_owner, FALSE);
    // Qt disables a parent's windows with it: the dialog itself must stay usable.
    dialog.widget()->setEnabled(true);
  }
  ~DisabledOwner() {
    // The owner may have been destroyed while the dialog ran.
    if (!m_owner || !IsWindow(m_owner)) return;
    // Must come before SetFocus, as a disabled widget cannot take the focus.
    EnableWindow(m_owner, TRUE);
    if (IsWindow(m_focus)) SetFocus(m_focus);
  }
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
  HWND m_owner;
  HWND m_focus = nullptr;
};

void destroy(Window* window) {
  // Sent while the handle still works, so the procedure can reach its controls. The timers go
  // next, before the delete, so that none is left for a window that is gone.
  SendMessageA(window->handle(), WM_DESTROY, 0, 0);
  winapi::Timers::killAll(window->handle());
  delete window;
}

}  // namespace

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam) {
  DialogWindow* dialog = makeDialog(templateName, parent, dialogProc);
  if (!dialog) return -1;
  dialog->initialize(initParam);
  INT_PTR result = 0;
  {
    // The inner block ends the guard before destroy(), so the owner is enabled and focused again
    // while the dialog still exists.
    DisabledOwner owner(dialog->parent(), *dialog);
    result = dialog->runModal();
  }
  destroy(dialog);
  return result;
}

HWND WINAPI CreateDialogParamA(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam) {
  DialogWindow* dialog = makeDialog(templateName, parent, dialogProc);
  if (!dialog) return nullptr;
  // Kept apart because the dialog's own procedure may destroy it during initialize. After that the
  // pointer may be stale, so the handle is looked up first, and && keeps style() from being
  // reached if the lookup fails.
  HWND handle = dialog->handle();
  dialog->initialize(initParam);
  if (Window::fromHandle(handle) && (dialog->style() & WS_VISIBLE)) dialog->widget()->show();
  return Window::fromHandle(handle) ? handle : nullptr;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  DialogWindow* window = DialogWindow::fromHandle(dialog);
  if (!window) return FALSE;
  window->end(result);
  return TRUE;
}

// A modal dialog is destroyed by DialogBoxParamA once its loop has returned.
BOOL WINAPI DestroyWindow(HWND handle) {
  Window* window = Window::fromHandle(handle);
  if (!window) return FALSE;
  // Gives null for a control, which then takes the destroy() branch like a modeless dialog and is
  // deleted before this returns.
  DialogWindow* dialog = dynamic_cast<DialogWindow*>(window);
  if (dialog && dialog->isModal()) {
    dialog->end(0);
  } else {
    destroy(window);
  }
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return Window::fromHandle(window) != nullptr; }

// Converts the rectangle in place, from dialog units to pixels.
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
  DialogWindow* window = DialogWindow::fromHandle(dialog);
  if (!window || !rect) return FALSE;
  *rect = window->toPixels(*rect);
  return TRUE;
}
