// The user's actions on our Linux services: Qt's test clicks and keys on the real widgets, the
// message-box hooks of the services, and a home folder of the test's own.
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "qt/Application.h"
#include "user32/DialogWindow.h"
#include "EditorFixture.h"
#include "LocaleVariables.h"
#include "user32/Menu.h"
#include "Resource.h"
#include "user32/Window.h"
#include "testing/winapi_testing.h"

namespace velmora::test {

namespace fs = std::filesystem;

namespace {

// The home folder whose Desktop the tree shows; it holds the scratch files itself.
std::unique_ptr<TempFolder> s_home;

// Null when the handle maps to no window; callers such as click use the result unchecked, so they
// need the id of an existing control.
QWidget* widgetOf(HWND handle) {
  winapi::Window* window = winapi::Window::fromHandle(handle);
  return window ? window->widget() : nullptr;
}

}  // namespace

// Returns at once, so call it before the action that opens the window: a modal dialog blocks that
// action while its own loop runs this timer.
void whenWindowAppears(const std::string& title, std::function<void(HWND)> check) {
  constexpr int kPollMilliseconds = 10;
  constexpr int kMaxPolls = 1000;
  auto* timer = new QTimer;
  // Shared because the lambda's captured copies are const; 1000 polls of 10 ms give up after about
  // ten seconds.
  auto polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, polls, title, check] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window->windowTitle().toStdString() == title) {
        // Stopped before check runs, because check may run an event loop in which another tick
        // would call it again; deleteLater, as the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        check(winapi::Window::fromWidget(window)->handle());
        return;
      }
    }
    if (++*polls < kMaxPolls) return;
    timer->stop();
    timer->deleteLater();
    ADD_FAILURE() << "no window titled " << title << " appeared";
    // Closing the modal dialog ends its loop, so the test can fail instead of hanging.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  timer->start(kPollMilliseconds);
}

void pressReturn() {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle();
}

void pressEscape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }

bool isActiveModal(HWND window) { return QApplication::activeModalWidget() == widgetOf(window); }

bool dialogEnded(HWND window) {
  const winapi::DialogWindow* dialog = winapi::DialogWindow::fromHandle(window);
  return dialog && dialog->ended();
}

bool isSeparator(HMENU menu, int position) {
  const winapi::Menu* items = winapi::Menu::fromHandle(menu);
  return items && (items->items().at(static_cast<std::size_t>(position)).flags & MF_SEPARATOR);
}

std::vector<std::string> staticTextsOf(HWND window) {
  std::vector<std::string> texts;
  // findChildren descends through all levels, so labels inside nested widgets count too.
  for (QLabel* label : widgetOf(window)->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
  }
  return texts;
}

// The shell's desktop folder is $HOME/Desktop: a home of our own makes it the scratch folder.
std::string EditorFixture::prepareScratchFolder() {
  s_home = std::make_unique<TempFolder>();
  ::setenv("HOME", s_home->path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (s_home->path() + "/.config").c_str(), 1);
  fs::create_directories(s_home->path() + "/Desktop");
  const std::string runtime = s_home->path() + "/runtime";
  fs::create_directories(runtime);
  // Replaces the mode with 0700, since a runtime folder must be open to its owner alone.
  fs::permissions(runtime, fs::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Comes last, so that the application starts with the variables above already set.
  winapi::ensureApplication();
  return s_home->path() + "/Desktop";
}

std::vector<std::string> EditorFixture::scratchLabelsBelowDesktop() { return {}; }

void EditorFixture::removeScratchFolder() { s_home.reset(); }

void EditorFixture::clickItem(HTREEITEM item) {
  // The item goes in as the rectangle's first bytes, as the message expects.
  RECT rect{};
  std::memcpy(&rect, &item, sizeof item);
  // TRUE asks for the text's rectangle alone, so its centre lies on the label and not on the
  // expand arrow: left 20 and right 80 give x 50.
  ASSERT_TRUE(::SendMessage(control(IDC_TREE), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
  auto* view = qobject_cast<QAbstractItemView*>(widgetOf(control(IDC_TREE)));
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  settle();
}

void EditorFixture::expandSelected() {
  // The key acts on the tree's current item, which is why expand clicks the item first.
  QTest::keyClick(widgetOf(control(IDC_TREE)), Qt::Key_Right);
  settle();
}

void EditorFixture::click(int id) {
  // If the click opens a modal dialog that runs its own loop, this call returns only once that
  // dialog has closed.
  QTest::mouseClick(widgetOf(control(id)), Qt::LeftButton);
  settle();
}

// The text goes in at the cursor and what is there stays; replaceText clears the field first. The
// loop walks UTF-16 units, so a character beyond U+FFFF takes two key presses.
void EditorFixture::typeInto(int id, const std::string& utf8) {
  QWidget* edit = widgetOf(control(id));
  edit->setFocus();
  // One key event per character, carrying its text: QTest's own typing knows ASCII only.
  for (const QChar character : QString::fromStdString(utf8)) {
    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
  settle();
}

std::string EditorFixture::shownText(int id) const {
  return static_cast<QLineEdit*>(widgetOf(control(id)))->text().toStdString();
}

TestLocale::TestLocale(const char* posixName, unsigned) : m_variables(std::make_unique<LocaleVariables>()), m_active(true) {
  m_variables->set(posixName);
}

// Defined here, where LocaleVariables is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
TestLocale::~TestLocale() = default;

void EditorFixture::replaceText(int id, const std::string& utf8) {
  QWidget* edit = widgetOf(control(id));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  typeInto(id, utf8);
}

std::unique_ptr<MessageBoxSeen> EditorFixture::answeringMessages(const std::function<void()>& action, int answer) {
  // The count tells whether a box came up during the action, since the last text alone could stem
  // from an earlier one.
  const int before = velmoraMessageBoxCount();
  velmoraAutoAnswerMessageBoxes(answer);
  action();
  velmoraAutoAnswerMessageBoxes(0);
  if (velmoraMessageBoxCount() == before) return nullptr;
  return std::make_unique<MessageBoxSeen>(
      MessageBoxSeen{velmoraLastMessageBoxText(), velmoraLastMessageBoxCaption(), velmoraLastMessageBoxOwnerVisible()});
}

}  // namespace velmora::test
