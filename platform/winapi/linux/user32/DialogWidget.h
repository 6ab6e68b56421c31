// The Qt widget of a dialog. It hands its paint events and the close box to its dialog, which
// turns them into WM_PAINT and WM_SYSCOMMAND SC_CLOSE, and a right click on its background opens
// the system menu, which window managers otherwise keep to themselves.
#pragma once

#include <QWidget>

namespace winapi {

class DialogWindow;

class DialogWidget : public QWidget {
public:
  DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

  void setDialog(DialogWindow* dialog) { m_dialog = dialog; }

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  DialogWindow* m_dialog = nullptr;
};

}  // namespace winapi
