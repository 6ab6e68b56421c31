/*
 * Runs template dialogs on Qt widgets: a message goes through handleMessage to the dialog
 * procedure, and what that does not handle falls to defaultProcessing. DialogBoxParamA and
 * CreateDialogParamA both build through makeDialog and call initialize, so WM_INITDIALOG is
 * answered before either of them shows the dialog. A modal dialog then waits in runModal's nested
 * event loop, and end() stores the result and stops that loop. Enter, Esc, the close box and
 * system menu choices become WM_COMMAND or WM_SYSCOMMAND messages, so the procedure can act on
 * them first.
 */
#include "user32/DialogWindow.h"

#include "gdi32/DeviceContext.h"
#include "qt/Application.h"
#include "qt/PendingInput.h"
#include "qt/QtText.h"
#include "resources/ResourceRegistry.h"
#include "user32/DialogBuilder.h"
#include "user32/DialogKeys.h"
#include "user32/DialogWidget.h"
#include "user32/Icon.h"
#include "user32/Menu.h"
#include "user32/PaintSession.h"

#include <algorithm>

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPainter>
#include <QWidget>

namespace winapi {
namespace {

// The low four bits of a WM_SYSCOMMAND wParam are the system's own and must go before a
// comparison: 0xF063 & 0xFFF0 is 0xF060, SC_CLOSE.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

// Messages whose dialog-procedure result is the message's result; for the rest a handled message
// returns 0, as when the procedure sets no DWLP_MSGRESULT.
bool returnsProcedureResult(UINT message) { return message == WM_INITDIALOG || message == WM_QUERYDRAGICON; }

// A button, a menu entry, Enter, Esc or the close box; not a control's notification of a change.
bool isCommand(UINT message, WPARAM wParam) {
  return (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) || message == WM_SYSCOMMAND || message == WM_CLOSE;
}

std::unique_ptr<Menu> defaultSystemMenu(DWORD style) {
  auto menu = std::make_unique<Menu>();
  if (style & WS_MINIMIZEBOX) {
    menu->append(MF_STRING, SC_RESTORE, "&Restore");
    menu->append(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    menu->append(MF_SEPARATOR, 0, nullptr);
  }
  menu->append(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  return menu;
}

}  // namespace

DialogWindow::DialogWindow(QWidget* widget, Window* owner, DWORD style, DWORD exStyle, DLGPROC procedure)
    : Window(widget, owner, 0, style, exStyle), m_procedure(procedure), m_paint(std::make_unique<PaintSession>(widget)) {
  // The cast is unchecked, so the widget passed in must be a DialogWidget.
  static_cast<DialogWidget*>(widget)->setDialog(this);
  // Without WS_SYSMENU the menu stays null; openSystemMenu then does nothing, and a revert creates
  // none.
  if (style & WS_SYSMENU) m_systemMenu = defaultSystemMenu(style);
}

DialogWindow::~DialogWindow() {
  // The base destructor deletes the widget only after this class's members are gone, so the widget
  // must forget the dialog first or a late event would reach a half-destroyed object.
  static_cast<DialogWidget*>(widget())->setDialog(nullptr);
  if (m_loop) m_loop->quit();
}

DialogWindow* DialogWindow::fromHandle(HWND handle) { return dynamic_cast<DialogWindow*>(Window::fromHandle(handle)); }

LRESULT DialogWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Every command acts on all that was typed before it.
  if (isCommand(message, wParam)) takePendingInput();
  INT_PTR handled = m_procedure ? m_procedure(handle(), message, wParam, lParam) : FALSE;
  if (!handled) return defaultProcessing(message, wParam, lParam);
  // The procedure's TRUE only means "handled", so the sender gets 0. The two exceptions carry a
  // real value: initialize reads the one for WM_INITDIALOG to decide on the focus.
  return returnsProcedureResult(message) ? handled : 0;
}

LRESULT DialogWindow::defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Posted, not sent, so WM_CLOSE returns before the procedure sees IDCANCEL. Nothing is
      // closed here: the dialog stays open unless the procedure ends or destroys it.
      PostMessageA(handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case WM_SYSCOMMAND:
      return systemCommand(wParam, lParam);
    case WM_CONTEXTMENU:
      openSystemMenu(contextMenuPoint(lParam));
      return 0;
    case WM_NEXTDLGCTL:
      moveFocus(wParam, lParam);
      return 0;
    case WM_SETICON:
      return setIcon(wParam, lParam);
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? m_bigIcon : m_smallIcon);
    case WM_ICONERASEBKGND:
    case WM_ERASEBKGND:
      eraseIconBackground(reinterpret_cast<HDC>(wParam));
      return TRUE;
    default:
      return Window::handleMessage(message, wParam, lParam);
  }
}

LRESULT DialogWindow::systemCommand(WPARAM command, LPARAM lParam) {
  switch (command & kSystemCommandMask) {
    case SC_CLOSE:
      SendMessageA(handle(), WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(handle(), SW_MINIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(handle(), SW_RESTORE);
      break;
    case SC_KEYMENU:
      if (lParam == ' ') openSystemMenu(QPoint(0, 0));
      break;
    default:
      break;
  }
  return 0;
}

LRESULT DialogWindow::setIcon(WPARAM kind, LPARAM icon) {
  // The slots hold handles without owning them: a replaced icon is returned to the caller and not
  // destroyed here.
  HICON& slot = kind == ICON_BIG ? m_bigIcon : m_smallIcon;
  HICON previous = slot;
  slot = reinterpret_cast<HICON>(icon);
  QIcon shown;
  // Both icons go into one QIcon with all their sizes, so Qt can pick the fitting one for each
  // place. An empty slot adds nothing.
  for (HICON each : {m_bigIcon, m_smallIcon}) {
    if (const QIcon* source = iconOf(each)) {
      for (const QSize& size : source->availableSizes()) shown.addPixmap(source->pixmap(size));
    }
  }
  widget()->setWindowIcon(shown);
  return reinterpret_cast<LRESULT>(previous);
}

void DialogWindow::eraseIconBackground(HDC dc) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  if (!context) return;
  RECT client;
  GetClientRect(handle(), &client);
  context->fill(client, GetSysColor(COLOR_BTNFACE));
}

std::string DialogWindow::text() const { return toBytes(widget()->windowTitle()); }

void DialogWindow::setText(const std::string& bytes) { widget()->setWindowTitle(fromBytes(bytes)); }

void DialogWindow::initialize(LPARAM initParam) {
  Window* first = firstTabStop();
  HWND focus = first ? first->handle() : nullptr;
  // The procedure may destroy the dialog during this call, so only the local focus handle is used
  // afterwards, and SetFocus ignores a handle that is no longer live.
  if (handleMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) && focus) SetFocus(focus);
}

namespace {

bool isTabStop(const Window* child) {
  // isHidden() rather than !isVisible(): initialize asks before the dialog is shown, when no child
  // is visible yet but only explicitly hidden ones count as hidden.
  return (child->style() & WS_TABSTOP) && child->widget()->isEnabled() && !child->widget()->isHidden();
}

}  // namespace

// The first enabled control with WS_TABSTOP, in template order.
Window* DialogWindow::firstTabStop() const {
  for (Window* child : children()) {
    if (isTabStop(child)) return child;
  }
  return nullptr;
}

// The tab stop after (or before) the control in template order, round the end.
Window* DialogWindow::tabStopBeside(HWND control, bool previous) const {
  const std::vector<Window*>& all = children();
  auto at = std::find_if(all.begin(), all.end(), [control](const Window* child) { return child->handle() == control; });
  const std::size_t count = all.size();
  // If the focus is on none of the children, the start is chosen so that the first step lands on
  // an end: with 5 children, forward starts at 4 and tries 0, backward starts at 0 and tries 4.
  const std::size_t start = at == all.end() ? (previous ? 0 : count - 1) : static_cast<std::size_t>(at - all.begin());
  // The last step comes back to the start, so a lone tab stop finds itself. With no children the
  // loop never runs, which also avoids a modulo by zero.
  for (std::size_t step = 1; step <= count; ++step) {
    Window* child = all[(previous ? start + count - step : start + step) % count];
    if (isTabStop(child)) return child;
  }
  return nullptr;
}

// WM_NEXTDLGCTL: the focus to the given control, or to the next (or previous) tab stop. Enter then
// presses a push button that has the focus.
void DialogWindow::moveFocus(WPARAM wParam, LPARAM lParam) {
  // The low word of lParam says how to read wParam: nonzero makes it a control's handle, zero
  // makes it a direction, where nonzero means previous.
  if (LOWORD(lParam)) {
    SetFocus(reinterpret_cast<HWND>(wParam));
  } else if (Window* next = tabStopBeside(GetFocus(), wParam != 0)) {
    SetFocus(next->handle());
  }
}

INT_PTR DialogWindow::runModal() {
  // The procedure may call EndDialog during WM_INITDIALOG, when there is no loop to quit. The
  // dialog is then never shown here, and its result is returned at once.
  if (m_ended) return m_result;
  widget()->setWindowModality(Qt::ApplicationModal);
  widget()->show();
  activate();
  QEventLoop loop;
  m_loop = &loop;
  loop.exec();
  // The loop lives on this stack frame, so the pointer must not outlast it; isModal() also reads
  // it.
  m_loop = nullptr;
  return m_result;
}

void DialogWindow::destroy() {
  if (isModal()) {
    // runModal is still on the stack and uses this object, so the dialog is only ended here and
    // must not be deleted yet.
    end(0);
  } else {
    Window::destroy();
  }
}

void DialogWindow::end(INT_PTR result) {
  m_result = result;
  m_ended = true;
  widget()->hide();
  if (m_loop) m_loop->quit();
}

Menu* DialogWindow::systemMenu(bool revert) {
  if (revert) {
    // This frees the old menu, so a pointer from an earlier call is dead afterwards.
    if (m_systemMenu) m_systemMenu = defaultSystemMenu(style());
    return nullptr;
  }
  return m_systemMenu.get();
}

void DialogWindow::openSystemMenu(const QPoint& at) {
  if (!m_systemMenu) return;
  m_systemMenu->setEnabled(SC_RESTORE, widget()->isMinimized());
  m_systemMenu->setEnabled(SC_MINIMIZE, !widget()->isMinimized());
  // The handle is captured instead of this, because SendMessageA drops a message to a window that
  // no longer exists.
  HWND self = handle();
  m_systemMenu->popup(widget(), at, [self](UINT_PTR id) {
    SendMessageA(self, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
  });
}

// A menu asked for from the keyboard comes without a point (-1, -1) and opens at the focused
// control; a click gives the point on the screen.
QPoint DialogWindow::contextMenuPoint(LPARAM where) const {
  const bool fromKeyboard = LOWORD(where) == 0xFFFF && HIWORD(where) == 0xFFFF;
  if (!fromKeyboard) {
    // The words are signed: on a screen left of the primary one, 0xFFF6 means x = -10, not 65526.
    return widget()->mapFromGlobal(QPoint(static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))));
  }
  const QWidget* focused = QApplication::focusWidget();
  return focused && widget()->isAncestorOf(focused) ? focused->mapTo(widget(), QPoint(0, 0)) : QPoint(0, 0);
}

void DialogWindow::pressEnter() {
  Window* focused = Window::fromHandle(GetFocus());
  if (focused && focused->isPushButton() && focused->parent() == this) {
    sendCommand(focused->id());
    return;
  }
  for (Window* child : children()) {
    if (child->isDefaultPushButton()) {
      if (child->widget()->isEnabled()) sendCommand(child->id());
      return;
    }
  }
  sendCommand(IDOK);
}

void DialogWindow::pressEscape() { sendCommand(IDCANCEL); }

void DialogWindow::sendCommand(int id) {
  // There may be no control with this id. The command still goes out, with a null lParam, so Esc
  // gives IDCANCEL in a dialog without a Cancel button.
  HWND control = GetDlgItem(handle(), id);
  SendMessageA(handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void DialogWindow::paint(QPainter& painter) {
  m_paint->setEventPainter(&painter);
  handleMessage(WM_PAINT, 0, 0);
  // The painter is valid only during the paint event; a WM_PAINT sent later must find none and
  // draw on the scratch image.
  m_paint->setEventPainter(nullptr);
}

void DialogWindow::closeBox() { SendMessageA(handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }

void DialogWindow::setBaseUnits(int x, int y) {
  m_baseX = x;
  m_baseY = y;
}

RECT DialogWindow::toPixels(const RECT& units) const {
  // Multiplies before dividing to keep precision, then truncates: with a base of 6, 7 units across
  // are 42 / 4 = 10 pixels.
  auto scale = [](LONG value, int base, int divisor) { return static_cast<LONG>(value * base / divisor); };
  return {scale(units.left, m_baseX, 4), scale(units.top, m_baseY, 8), scale(units.right, m_baseX, 4),
          scale(units.bottom, m_baseY, 8)};
}

// The dialog manager converts a template's position and size each on their own, so a width does
// not depend on where the control stands.
RECT DialogWindow::placementToPixels(int x, int y, int cx, int cy) const {
  // The rectangle carries the size in right and bottom. With a base of 6, x = 3 and cx = 3 each
  // give 4, so the right edge is 8; converting the edge at 6 units would give 9.
  const RECT scaled = toPixels({x, y, cx, cy});
  return {scaled.left, scaled.top, scaled.left + scaled.right, scaled.top + scaled.bottom};
}

}  // namespace winapi

using winapi::DialogWindow;
using winapi::Window;

namespace {

DialogWindow* makeDialog(LPCSTR templateName, HWND parent, DLGPROC dialogProc) {
  // Qt needs its application object before any widget is made, so this comes first.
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
  explicit DisabledOwner(Window* owner) : m_owner(owner ? owner->handle() : nullptr) {
    if (!m_owner || !IsWindowEnabled(m_owner)) {
      // An owner that was already disabled is forgotten, so the destructor does not enable what
      // someone else disabled.
      m_owner = nullptr;
      return;
    }
    m_focus = GetFocus();
    EnableWindow(m_owner, FALSE);
  }
  ~DisabledOwner() {
    // Handles are kept instead of pointers, since the owner or the focused control may be
    // destroyed while the dialog runs.
    if (!m_owner || !IsWindow(m_owner)) return;
    EnableWindow(m_owner, TRUE);
    if (IsWindow(m_focus)) SetFocus(m_focus);
  }
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
  HWND m_owner;
  HWND m_focus = nullptr;
};

}  // namespace

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam) {
  DialogWindow* dialog = makeDialog(templateName, parent, dialogProc);
  if (!dialog) return -1;
  dialog->initialize(initParam);
  INT_PTR result = 0;
  {
    // The scope ends before destroyWindow, so the owner is enabled and has its focus back while
    // the dialog still exists.
    DisabledOwner owner(dialog->parent());
    result = dialog->runModal();
  }
  winapi::destroyWindow(dialog);
  return result;
}

HWND WINAPI CreateDialogParamA(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam) {
  DialogWindow* dialog = makeDialog(templateName, parent, dialogProc);
  if (!dialog) return nullptr;
  // Taken before initialize, because the procedure may destroy the dialog there; the pointer is
  // used again only once the handle proves live.
  HWND handle = dialog->handle();
  dialog->initialize(initParam);
  if (Window::fromHandle(handle) && (dialog->style() & WS_VISIBLE)) dialog->widget()->show();
  return Window::fromHandle(handle) ? handle : nullptr;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  DialogWindow* window = DialogWindow::fromHandle(dialog);
  if (!window) return FALSE;
  // For a modeless dialog this only hides the window; DestroyWindow is still needed to free it.
  window->end(result);
  return TRUE;
}
