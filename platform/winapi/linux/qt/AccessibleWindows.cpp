/*
 * Gives assistive technology names and values for dialog windows and named combo boxes, through a
 * factory that Qt asks when it needs an object's accessible interface.
 */
#include "qt/AccessibleWindows.h"

#include "user32/DialogWidget.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace winapi {
namespace {

class AccessibleWindow : public QAccessibleWidget {
public:
  explicit AccessibleWindow(QWidget* window)
      : QAccessibleWidget(window, window->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window) {}

  QString text(QAccessible::Text kind) const override {
    // A name set explicitly wins; the window title only fills in for an empty one.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return widget()->windowTitle();
    return QAccessibleWidget::text(kind);
  }
};

class AccessibleList : public QAccessibleWidget {
public:
  explicit AccessibleList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
    const auto* list = static_cast<const QComboBox*>(widget());
    // With a line edit the value is the text in it, which need not be one of the items.
    return list->lineEdit() ? list->lineEdit()->text() : list->currentText();
  }
};

// Null passes the object on to Qt's other factories, so child dialogs and unnamed combo boxes keep
// their usual interface.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
  if (auto* dialog = dynamic_cast<DialogWidget*>(object); dialog && dialog->isWindow())
    return new AccessibleWindow(dialog);
  if (auto* list = qobject_cast<QComboBox*>(object); list && !list->accessibleName().isEmpty())
    return new AccessibleList(list);
  return nullptr;
}

}  // namespace

void installAccessibleWindows() { QAccessible::installFactory(accessibleFor); }

}  // namespace winapi
