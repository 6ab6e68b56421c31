// A disabled top-level window, as on Windows, takes no input but keeps its look: Qt's own
// disabling would grey every control of a main window behind its About box.
#pragma once

#include <QObject>

class QWidget;

namespace winapi {

class InputBlock : public QObject {
public:
  static void setBlocked(QWidget& window, bool blocked);
  static bool isBlocked(const QWidget& window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  InputBlock() = default;
};

}  // namespace winapi
