// Linux only: a dialog from a test template on a real X server (Xvfb), saved as a screenshot in
// the build folder (screenshots/platform-dialog.png) for a person to look at, and checked for its
// size and a few controls' pixels.
#include "ServicesTestSupport.h"
#include "user32/Window.h"

#include <windows.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace services_test;

namespace {

constexpr const char* kChildVariable = "VELMORA_XVFB_CHILD";

std::filesystem::path screenshotPath() { return std::filesystem::path(VELMORA_SCREENSHOT_DIR) / "platform-dialog.png"; }

bool onPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb of its own, on a display number it picks; stopped when the guard goes.
class VirtualDisplay {
public:
  VirtualDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    m_server = fork();
    if (m_server == 0) {
      std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    char number[16] = {};
    ssize_t got = read(ready[0], number, sizeof number - 1);
    close(ready[0]);
    if (got > 0) m_display = ":" + std::string(number, static_cast<std::size_t>(got - (number[got - 1] == '\n')));
  }
  ~VirtualDisplay() {
    if (m_server <= 0) return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
  }
  const std::string& display() const { return m_display; }

private:
  pid_t m_server = -1;
  std::string m_display;
};

int runChild(const std::string& display) {
  pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus, said plainly: with no address at all libdbus would try to autolaunch one
    // where the machine has a D-Bus machine id, and leaks when that fails.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv(kChildVariable, "1", 1);
    execl("/proc/self/exe", "test_dialog", "--gtest_filter=DialogOnScreen.*", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void fillForm(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kCombo);
  for (const char* genre : {"Action", "Adventure", "Drama"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(genre));
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  SetWindowTextA(GetDlgItem(dialog, kEdit), "Metropolis");
  SendMessageA(GetDlgItem(dialog, kCheck), BM_SETCHECK, BST_CHECKED, 0);
}

void waitUntilShown(HWND dialog) {
  QWindow* window = winapi::Window::fromHandle(dialog)->widget()->windowHandle();
  for (int round = 0; round < 200 && !(window && window->isExposed()); ++round) {
    settle();
    usleep(10000);
  }
  for (int round = 0; round < 20; ++round) {
    settle();
    usleep(10000);
  }
}

QColor systemColor(int index) {
  const COLORREF color = GetSysColor(index);
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

RECT screenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// What the screenshot shows: the dialog as large as its template says, face coloured up to its
// edges with the root beyond them, the edit's field in the window colour, the icon drawn.
void expectShown(HWND dialog, const QImage& shot) {
  ASSERT_FALSE(shot.isNull());
  RECT size{0, 0, 200, 100};  // the template's size in dialog units
  MapDialogRect(dialog, &size);
  const RECT frame = screenRect(dialog);
  EXPECT_EQ(frame.right - frame.left, size.right);
  EXPECT_EQ(frame.bottom - frame.top, size.bottom);
  const QColor face = systemColor(COLOR_BTNFACE);
  const auto at = [&shot](LONG x, LONG y) { return shot.pixelColor(static_cast<int>(x), static_cast<int>(y)); };
  EXPECT_EQ(at(frame.left, frame.top), face);
  EXPECT_EQ(at(frame.right - 1, frame.bottom - 1), face);
  EXPECT_NE(at(frame.right, frame.top), face);
  EXPECT_NE(at(frame.left, frame.bottom), face);

  const RECT edit = screenRect(GetDlgItem(dialog, kEdit));
  EXPECT_EQ(at(edit.right - 6, (edit.top + edit.bottom) / 2), systemColor(COLOR_WINDOW));  // past "Metropolis"
  const RECT icon = screenRect(GetDlgItem(dialog, kIcon));
  int drawn = 0;
  for (LONG y = icon.top; y < icon.bottom; ++y)
    for (LONG x = icon.left; x < icon.right; ++x) drawn += at(x, y) != face;
  EXPECT_GT(drawn, (icon.right - icon.left) * (icon.bottom - icon.top) / 4);
}

}  // namespace

TEST(DialogOnScreen, ScreenshotOfATestDialogUnderXvfb) {
  if (!std::getenv(kChildVariable)) {
    if (!onPath("Xvfb") || !onPath("import")) GTEST_SKIP() << "Xvfb or ImageMagick's import is not installed";
    VirtualDisplay display;
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    std::filesystem::create_directories(screenshotPath().parent_path());
    std::filesystem::remove(screenshotPath());
    EXPECT_EQ(runChild(display.display()), 0);
    ASSERT_TRUE(std::filesystem::exists(screenshotPath()));
    EXPECT_GT(std::filesystem::file_size(screenshotPath()), 2000u);
    return;
  }
  RecordingDialog recording([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) fillForm(dialog);
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
    return message == WM_INITDIALOG;
  });
  int saved = -1;
  runModal(kTestDialog, recording, [&](HWND dialog) {
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIconA(NULL, MAKEINTRESOURCE(200))));
    waitUntilShown(dialog);
    saved = std::system(("import -window root " + screenshotPath().string()).c_str());
    expectShown(dialog, QImage(QString::fromStdString(screenshotPath().string())));
    EndDialog(dialog, 0);
  });
  EXPECT_EQ(saved, 0);
}
