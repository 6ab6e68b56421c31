// A list turns on the wheel only when it has the focus; otherwise the wheel goes to the focused
// control, as on Windows, so a list the pointer happens to rest on never changes unasked.
#pragma once

#include <QObject>

class QWidget;

namespace winapi {

class WheelToFocus : public QObject {
public:
  // Watches the widget; the filter lives as long as it does.
  static void install(QWidget* widget);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit WheelToFocus(QObject* parent) : QObject(parent) {}
};

}  // namespace winapi
