// A dialog: the window a template makes, whose messages go to a dialog procedure first and get
// the dialog manager's default processing when the procedure returns FALSE.
#pragma once

#include "user32/Window.h"

#include <memory>

class QEventLoop;
class QPainter;
class QPoint;

namespace winapi {

class DialogWindow : public Window {
public:
  DialogWindow(QWidget* widget, Window* owner, DWORD style, DWORD exStyle, DLGPROC procedure);
  ~DialogWindow() override;

  static DialogWindow* fromHandle(HWND handle);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::string text() const override;
  void setText(const std::string& bytes) override;
  bool isDialog() const override { return true; }
  Menu* systemMenu(bool revert) override;
  PaintSession* paintSession() const override { return m_paint.get(); }
  // A modal dialog is destroyed by DialogBoxParamA once its loop has returned.
  void destroy() override;

  // WM_INITDIALOG, then the focus on the first tab stop when the procedure returns TRUE.
  void initialize(LPARAM initParam);
  // Shows the dialog and runs a nested event loop until EndDialog or DestroyWindow.
  INT_PTR runModal();
  void end(INT_PTR result);
  bool ended() const { return m_ended; }
  bool isModal() const { return m_loop != nullptr; }

  // At a point of the dialog's client area.
  void openSystemMenu(const QPoint& at);
  // The command Enter gives: the focused push button's, else the default button's (none while it
  // is disabled), else IDOK.
  void pressEnter();
  void pressEscape();
  // From the widget: paint (WM_PAINT through a paint session) and the close box (SC_CLOSE).
  void paint(QPainter& painter);
  void closeBox();
  void setBaseUnits(int x, int y);
  RECT toPixels(const RECT& dialogUnits) const;
  RECT placementToPixels(int x, int y, int cx, int cy) const;

private:
  LRESULT defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT systemCommand(WPARAM command, LPARAM lParam);
  QPoint contextMenuPoint(LPARAM where) const;
  void moveFocus(WPARAM wParam, LPARAM lParam);
  LRESULT setIcon(WPARAM kind, LPARAM icon);
  void eraseIconBackground(HDC dc);
  void sendCommand(int id);
  Window* firstTabStop() const;
  Window* tabStopBeside(HWND control, bool previous) const;

  DLGPROC m_procedure;
  INT_PTR m_result = 0;
  bool m_ended = false;
  QEventLoop* m_loop = nullptr;
  HICON m_bigIcon = nullptr;
  HICON m_smallIcon = nullptr;
  std::unique_ptr<Menu> m_systemMenu;
  std::unique_ptr<PaintSession> m_paint;
  int m_baseX = 1;
  int m_baseY = 1;
};

}  // namespace winapi
