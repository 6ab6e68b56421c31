// Metrics and colours of the desktop, in Windows' terms.
#include "qt/Application.h"

#include <windows.h>

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

namespace {

// Alpha is dropped, and RGB puts red in the lowest byte: pure red becomes 0x000000FF.
COLORREF toColorRef(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

}  // namespace

// Icon and edge sizes are fixed and need no application object; the scroll bar and screen sizes
// come from Qt, so those cases make sure it exists first. An index not listed gives 0.
int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXEDGE:
      return 2;
    case SM_CXVSCROLL:
      winapi::ensureApplication();
      return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      winapi::ensureApplication();
      QScreen* screen = QApplication::primaryScreen();
      if (!screen) return 0;
      return index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    default:
      return 0;
  }
}

DWORD WINAPI GetSysColor(int index) {
  winapi::ensureApplication();
  QPalette palette = QApplication::palette();
  switch (index) {
    case COLOR_WINDOW: return toColorRef(palette.color(QPalette::Base));
    case COLOR_BTNFACE: return toColorRef(palette.color(QPalette::Button));
    // Every index but the two above gets the palette's general window background, so an unlisted
    // colour still blends with the desktop theme.
    default: return toColorRef(palette.color(QPalette::Window));
  }
}
