#include "user32/OwnerCentring.h"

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
