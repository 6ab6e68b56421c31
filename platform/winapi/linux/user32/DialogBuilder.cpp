/*
 * Turns a parsed dialog template into a live window with its child controls. buildDialog is the
 * way in: it makes the widget, gives it the template's font, derives the dialog units from that
 * same font, then places the window and adds the controls. The units come first because each later
 * size and position goes through the dialog's conversion to pixels. Controls are made in template
 * order, and that order also decides the tab chain and which caption names which control.
 */
#include "user32/DialogBuilder.h"

#include "qt/QtText.h"
#include "user32/controls/ButtonClass.h"
#include "user32/controls/ControlFactory.h"
#include "user32/controls/StaticControl.h"
#include "user32/DialogWidget.h"
#include "user32/DialogWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>

#include <strings.h>

namespace winapi {
namespace {

constexpr int kDefaultPointSize = 8;

// A template size of zero or less falls back to the default size.
QFont dialogFont(const DialogTemplate& dialogTemplate) {
  QFont font = QApplication::font();
  font.setPointSize(dialogTemplate.fontPointSize > 0 ? dialogTemplate.fontPointSize : kDefaultPointSize);
  return font;
}

// Measured as Windows measures a dialog font: the mean width of the 52 letters, and the height.
QPoint baseUnits(const QFont& font) {
  // Dividing by 26, adding one and halving rounds the mean over 52 letters to the nearest pixel: a
  // width of 340 gives 13, then 14, then 7, where 340 / 52 is about 6.5.
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(width / 26 + 1) / 2, metrics.height()};
}

Qt::WindowFlags windowFlags(DWORD style, bool owned) {
  Qt::WindowFlags flags = (owned && (style & WS_POPUP)) ? Qt::Dialog : Qt::Window;
  // With this hint Qt adds no title bar or buttons by itself, so the window asks for just those
  // its style names.
  flags |= Qt::CustomizeWindowHint;
  // WS_CAPTION is two bits, one of them WS_BORDER, so both must be set: a border alone gives no
  // title.
  if ((style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

QRect toQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

bool isClass(const ControlTemplate& entry, const char* name) { return strcasecmp(entry.className.c_str(), name) == 0; }

bool isIconStatic(const ControlTemplate& entry) { return isClass(entry, "STATIC") && staticKind(entry.style) == SS_ICON; }

// A combo box's template height includes its dropped-down list, and an icon keeps its own size.
void place(QWidget* widget, const ControlTemplate& entry) {
  QRect rect = toQRect(entry.pixels);
  widget->move(rect.topLeft());
  bool isIcon = isIconStatic(entry);
  bool isCombo = isClass(entry, "COMBOBOX");
  if (isCombo) {
    widget->resize(rect.width(), widget->sizeHint().height());
  } else if (!isIcon) {
    widget->resize(rect.size());
  }
}

void applyStyles(QWidget* widget, DWORD style) {
  widget->setEnabled(!(style & WS_DISABLED));
  widget->setVisible(style & WS_VISIBLE);
  // A control that takes no focus keeps that; the others can still be clicked into without
  // WS_TABSTOP, but Tab passes them by.
  if (widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  if (QWidget* proxy = widget->focusProxy()) proxy->setFocusPolicy(widget->focusPolicy());
}

// A group box's or a text static's caption, without its mnemonic marks; empty for other controls.
QString captionOf(const ControlTemplate& entry) {
  bool groupBox = isClass(entry, "BUTTON") && buttonKind(entry.style) == BS_GROUPBOX;
  bool textStatic = isClass(entry, "STATIC") && !isIconStatic(entry);
  if (!groupBox && !textStatic) return {};
  return fromBytes(entry.text).remove(QLatin1Char('&'));
}

// Screen readers name a control that has no text of its own after the caption before it in the
// template, as the system's accessibility does: "Movie" for the edit box in the Movie group. The
// caption is the label of that control, too.
void nameAfterCaption(QWidget* widget, const ControlTemplate& entry, QWidget* captionWidget) {
  auto* label = qobject_cast<QLabel*>(captionWidget);
  bool untitled = isClass(entry, "EDIT") || isClass(entry, "COMBOBOX") || isClass(entry, "SysTreeView32");
  if (!untitled || !label || label->text().isEmpty()) return;
  widget->setAccessibleName(label->text());
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
    combo->lineEdit()->setAccessibleName(label->text());
  // A label has one buddy: when two edit boxes follow the same caption, both get its name but the
  // second ends up as the buddy.
  label->setBuddy(widget);
}

bool addControls(const DialogTemplate& dialogTemplate, DialogWindow& dialog) {
  QWidget* previousTabStop = nullptr;
  QWidget* caption = nullptr;
  for (const DialogControl& control : dialogTemplate.controls) {
    ControlMaker maker = findControlMaker(control.className);
    // Controls made before an unknown class are left in place here; the caller drops the whole
    // dialog.
    if (!maker) return false;
    ControlTemplate entry{control.className, control.text, control.id, control.style, control.exStyle,
                     dialog.placementToPixels(control.x, control.y, control.cx, control.cy)};
    Window* window = maker(entry, &dialog, dialog.widget());
    place(window->widget(), entry);
    applyStyles(window->widget(), control.style);
    nameAfterCaption(window->widget(), entry, caption);
    // The caption holds until the next one that has text, so an icon or an empty static in between
    // does not clear it.
    if (!captionOf(entry).isEmpty()) caption = window->widget();
    if (control.style & WS_TABSTOP) {
      // Links each tab stop to the one before it, skipping controls without WS_TABSTOP.
      if (previousTabStop) QWidget::setTabOrder(previousTabStop, window->widget());
      previousTabStop = window->widget();
    }
  }
  return true;
}

void placeDialog(QWidget* widget, const DialogTemplate& dialogTemplate, const DialogWindow& dialog, Window* owner) {
  RECT frame = dialog.placementToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
  QRect rect = toQRect(frame);
  if (dialogTemplate.style & WS_THICKFRAME) {
    widget->resize(rect.size());
  } else {
    widget->setFixedSize(rect.size());
  }
  // Without DS_CENTER the template's position counts from the owner's top-left corner, or from the
  // screen's origin when there is no owner.
  QPoint origin = owner && owner->widget() ? owner->widget()->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  if (dialogTemplate.style & DS_CENTER) {
    QRect area = owner && owner->widget() ? owner->widget()->geometry() : QApplication::primaryScreen()->availableGeometry();
    // In a 1000 by 800 area at the origin the centre is (499, 399), so a 300 by 200 dialog goes to
    // (349, 299).
    widget->move(area.center() - QPoint(rect.width() / 2, rect.height() / 2));
  } else {
    widget->move(origin + rect.topLeft());
  }
}

}  // namespace

DialogWindow* buildDialog(const DialogTemplate& dialogTemplate, Window* owner, DLGPROC procedure) {
  QWidget* ownerWidget = owner ? owner->widget() : nullptr;
  // Only a WS_POPUP dialog becomes a child of its owner's widget; any other is a separate
  // top-level window, though the owner still serves to position it.
  bool popup = ownerWidget && (dialogTemplate.style & WS_POPUP);
  auto* widget = new DialogWidget(popup ? ownerWidget : nullptr, windowFlags(dialogTemplate.style, popup));
  QFont font = dialogFont(dialogTemplate);
  widget->setFont(font);
  widget->setWindowTitle(fromBytes(dialogTemplate.caption));
  auto* dialog = new DialogWindow(widget, owner, dialogTemplate.style, dialogTemplate.exStyle, procedure);
  QPoint units = baseUnits(font);
  dialog->setBaseUnits(units.x(), units.y());
  placeDialog(widget, dialogTemplate, *dialog, owner);
  if (!addControls(dialogTemplate, *dialog)) {
    delete dialog;
    return nullptr;
  }
  return dialog;
}

}  // namespace winapi
