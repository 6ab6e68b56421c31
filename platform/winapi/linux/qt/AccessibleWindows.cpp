/*
 * Gives Qt its own accessible interfaces for three kinds of object and leaves the rest to Qt. Once
 * the factory is installed, Qt calls it when an object needs an interface. The interface made
 * there answers the text queries, passing to its Qt base class whatever it does not answer itself.
 */
#include "qt/AccessibleWindows.h"

#include "user32/DialogWidget.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>

namespace winapi {
namespace {

class AccessibleWindow : public QAccessibleWidget {
public:
  explicit AccessibleWindow(QWidget* window)
      : QAccessibleWidget(window, window->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window) {}

  QString text(QAccessible::Text kind) const override {
    // A name set on the widget itself wins; the title stands in only when there is none.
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
    // An editable list reports what its field holds, which may match no item.
    return list->lineEdit() ? list->lineEdit()->text() : list->currentText();
  }
};

// The application's name is the desktop's identifier; what a listener hears is the program's name.
class AccessibleApplication : public QAccessibleApplication {
public:
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QAccessibleApplication::text(kind);
  }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
  if (object == QCoreApplication::instance()) return new AccessibleApplication;
  if (auto* dialog = dynamic_cast<DialogWidget*>(object); dialog && dialog->isWindow())
    return new AccessibleWindow(dialog);
  // A list without an accessible name falls through to null, so Qt's own interface serves it.
  if (auto* list = qobject_cast<QComboBox*>(object); list && !list->accessibleName().isEmpty())
    return new AccessibleList(list);
  return nullptr;
}

}  // namespace

void installAccessibleWindows() { QAccessible::installFactory(accessibleFor); }

}  // namespace winapi
