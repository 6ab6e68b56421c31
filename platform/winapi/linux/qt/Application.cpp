#include "qt/Application.h"

#include "qt/AccessibleWindows.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

int __argc = 0;
char** __argv = nullptr;

namespace winapi {
namespace {

// Only the program's name reaches Qt: the arguments are the program's own, and toolkit options
// such as -platform must not be taken from them.
struct CommandLine {
  std::vector<std::string> arguments{"velmora"};
  std::vector<char*> argv;
  int argc = 0;
};

CommandLine& commandLine() {
  static CommandLine line;
  return line;
}

// Qt reports a display it cannot open with several lines and then aborts. Said in one line, with
// status 1, it reads as the user's problem it is; what Qt says on a good start is passed on.
class DisplayGuard {
public:
  DisplayGuard() : m_previous(qInstallMessageHandler(&DisplayGuard::hold)) { held().clear(); }
  ~DisplayGuard() {
    qInstallMessageHandler(m_previous);
    for (const auto& [type, text] : held()) qt_message_output(type, QMessageLogContext(), text);
    held().clear();
  }
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;

private:
  static std::vector<std::pair<QtMsgType, QString>>& held() {
    static std::vector<std::pair<QtMsgType, QString>> messages;
    return messages;
  }

  static void hold(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
      held().emplace_back(type, text);
      return;
    }
    const std::string& program = commandLine().arguments.front();
    std::fprintf(stderr, "%s: cannot open a display: no X11 or Wayland session is reachable (DISPLAY, WAYLAND_DISPLAY)\n",
                 program.substr(program.rfind('/') + 1).c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }

  QtMessageHandler m_previous;
};

// The desktop entry's name is the Wayland app_id and the X11 window class (Qt's application name),
// so that shells match windows with their launcher; screen readers still hear the program's name.
void nameForTheDesktop() {
  QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_DESKTOP_ID));
  QCoreApplication::setApplicationName(QStringLiteral(VELMORA_DESKTOP_ID));
}

}  // namespace

void setCommandLine(int argc, char** argv) {
  if (argc <= 0 || !argv) return;
  commandLine().arguments.assign(argv, argv + 1);
  ::__argc = argc;
  ::__argv = argv;
}

void ensureApplication() {
  if (QApplication::instance()) return;
  // QApplication keeps argc and argv for its whole life, so they live in the static command line.
  CommandLine& line = commandLine();
  line.argv.clear();
  for (std::string& argument : line.arguments) line.argv.push_back(argument.data());
  line.argv.push_back(nullptr);
  line.argc = static_cast<int>(line.arguments.size());
  // Never destroyed: Qt's own globals, made later by its first events, would go before it at exit.
  static QApplication* application = [&line] {
    DisplayGuard guard;
    return new QApplication(line.argc, line.argv.data());
  }();
  (void)application;
  nameForTheDesktop();
  installAccessibleWindows();
}

}  // namespace winapi
