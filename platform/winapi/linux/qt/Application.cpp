#include "qt/Application.h"

#include "qt/AccessibleWindows.h"

#include <QApplication>

#include <string>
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
  static QApplication* application = new QApplication(line.argc, line.argv.data());
  (void)application;
  installAccessibleWindows();
}

}  // namespace winapi
