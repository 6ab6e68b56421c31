// Every HWND of the Linux services is one of these: a Qt widget with the state Windows keeps for
// a window (id, styles, parent) and a message handler. Controls derive from it.
// A window owns its widget and its child windows: destroying it destroys them, as on Windows.
#pragma once

#include <windows.h>

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace winapi {

class Menu;
class PaintSession;

class Window {
public:
  Window(QWidget* widget, Window* parent, int id, DWORD style, DWORD exStyle);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Null for a handle that names no live window.
  static Window* fromHandle(HWND handle);
  // The window a widget belongs to: its own, or the nearest one among its ancestors.
  static Window* fromWidget(const QWidget* widget);
  HWND handle() const { return reinterpret_cast<HWND>(const_cast<Window*>(this)); }

  QWidget* widget() const { return m_widget.data(); }
  Window* parent() const { return m_parent; }
  const std::vector<Window*>& children() const { return m_children; }
  int id() const { return m_id; }
  // Makes the top-level window of this one the active window now, when it is shown.
  void activate() const;
  DWORD style() const { return m_style; }
  DWORD exStyle() const { return m_exStyle; }

  // What SendMessage does for this window. The base handles the messages every window knows
  // (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, ...); controls add their own.
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Window text in bytes; controls whose text lives in a Qt widget override these.
  virtual std::string text() const;
  virtual void setText(const std::string& bytes);

  // What the services that treat some windows apart ask, so none of them casts to a subclass.
  // A dialog is no item of the dialog that owns it; Enter clicks a push button.
  virtual bool isDialog() const { return false; }
  virtual bool isPushButton() const { return false; }
  virtual bool isDefaultPushButton() const { return false; }
  // What a screen reader should say of a control that shows a state but that Tab never reaches
  // (a disabled check box), so that another control can say it; empty for any other window.
  virtual QString indicatorSpeech() const { return {}; }
  // Null unless the window has one (a dialog does).
  virtual Menu* systemMenu(bool /*revert*/) { return nullptr; }
  virtual PaintSession* paintSession() const { return nullptr; }
  // What DestroyWindow does; the window may be gone when it returns.
  virtual void destroy();

protected:
  // WM_NOTIFY to the parent, filled with this window's handle and id.
  LRESULT notifyParent(NMHDR& header, UINT code);
  // WM_COMMAND to the parent with this window's id and the given notification code.
  void commandParent(WORD notificationCode);

private:
  QPointer<QWidget> m_widget;
  Window* m_parent;
  std::vector<Window*> m_children;
  int m_id;
  DWORD m_style;
  DWORD m_exStyle;
  std::string m_text;
};

// What DestroyWindow does to a window that is not a running modal dialog: WM_DESTROY, then its
// timers and the window itself go.
void destroyWindow(Window* window);

}  // namespace winapi
