#include "user32/OwnedWindow.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace winapi {

// Client areas are centred: the window gets the frame its owner has, so the frames are centred too.
// Not framed yet, the window is placed by its client area's corner.
void centreOnOwner(QWidget& window) {
  const QWidget* owner = window.parentWidget();
  if (!owner || !window.isWindow() || !owner->isVisible()) return;
  const QPoint ownerClient = owner->mapToGlobal(QPoint(0, 0));
  const QSize room = owner->size() - window.size();
  const QPoint client = ownerClient + QPoint(room.width() / 2, room.height() / 2);
  window.move(client);
}

}  // namespace winapi

namespace winapi {

void undoMinimise(QWidget& window) {
  if (!window.isMinimized()) return;
  QPointer<QWidget> shown(&window);
  // After the state change is through: restoring inside it is undone by the manager.
  QTimer::singleShot(0, &window, [shown] {
    if (!shown) return;
    if (QWidget* owner = shown->parentWidget(); owner && owner->isMinimized()) owner->showNormal();
    shown->showNormal();
    shown->activateWindow();
  });
}

}  // namespace winapi
