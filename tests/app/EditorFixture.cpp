#include "EditorFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "Application.h"
#include "Resource.h"
#include "TagEditorDlg.h"
#include "Window.h"
#include "testing/winapi_testing.h"

namespace velmora::test {

namespace fs = std::filesystem;

std::unique_ptr<TempDir> EditorFixture::s_home;

TrailerFields taggedFields() {
  return {"Night Run", "A. Smith", "1999", "Director's cut", "010", 2};
}

void settle() {
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

void whenWindowAppears(const std::string& title, std::function<void(QWidget*)> check) {
  constexpr int kPollMilliseconds = 10;
  constexpr int kMaxPolls = 1000;
  auto* timer = new QTimer;
  auto polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, polls, title, check] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window->windowTitle().toStdString() == title) {
        timer->stop();
        timer->deleteLater();
        check(window);
        return;
      }
    }
    if (++*polls < kMaxPolls) return;
    timer->stop();
    timer->deleteLater();
    ADD_FAILURE() << "no window titled " << title << " appeared";
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  timer->start(kPollMilliseconds);
}

void EditorFixture::SetUpTestSuite() {
  s_home = std::make_unique<TempDir>();
  ::setenv("HOME", s_home->path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (s_home->path() + "/.config").c_str(), 1);
  fs::create_directories(s_home->path() + "/Desktop");
  const std::string runtime = s_home->path() + "/runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  winapi::ensureApplication();
}

void EditorFixture::TearDownTestSuite() { s_home.reset(); }

std::string EditorFixture::desktopFile(const std::string& name) { return s_home->path() + "/Desktop/" + name; }

// Fresh files for every test: tests save into them.
void EditorFixture::writeDesktop() {
  const std::string desktop = s_home->path() + "/Desktop";
  for (const auto& entry : fs::recursive_directory_iterator(desktop)) ::chmod(entry.path().c_str(), 0755);
  fs::remove_all(desktop);
  fs::create_directories(desktop + "/" + kFolderName);
  writeFile(desktopFile(kTaggedFile), movieData(3000) + makeTrailer(taggedFields()));
  writeFile(desktopFile(kPlainFile), movieData(2000));
  writeFile(desktopFile(kShortFile), movieData(40) + "KELMTAG");
  writeFile(desktopFile(kLockedFile), movieData(1000) + makeTrailer({"Locked", "", "2001", "", "003", 1}));
  ::chmod(desktopFile(kLockedFile).c_str(), 0444);
}

void EditorFixture::SetUp() {
  writeDesktop();
  velmoraAutoAnswerMessageBoxes(0);
  m_dlg = std::make_unique<CTagEditorDlg>(nullptr);
  ASSERT_TRUE(m_dlg->Create(IDD_VELMORA_DIALOG));
  settle();
}

void EditorFixture::TearDown() {
  velmoraAutoAnswerMessageBoxes(0);
  if (m_dlg && m_dlg->GetSafeHwnd()) m_dlg->DestroyWindow();
  m_dlg.reset();
  settle();
}

HWND EditorFixture::dialog() const { return m_dlg->GetSafeHwnd(); }

HWND EditorFixture::control(int id) const { return ::GetDlgItem(dialog(), id); }

QWidget* EditorFixture::widget(int id) const {
  winapi::Window* window = winapi::Window::fromHandle(control(id));
  return window ? window->widget() : nullptr;
}

std::string EditorFixture::labelOf(HTREEITEM item) const {
  char label[MAX_PATH] = {};
  TVITEMA request{};
  request.mask = TVIF_TEXT;
  request.hItem = item;
  request.pszText = label;
  request.cchTextMax = sizeof label;
  if (!item || !::SendMessage(control(IDC_TREE), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&request))) return {};
  return label;
}

HTREEITEM EditorFixture::nextItem(UINT relation, HTREEITEM item) const {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessage(control(IDC_TREE), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::string EditorFixture::selectedLabel() const { return labelOf(nextItem(TVGN_CARET, nullptr)); }

void EditorFixture::clickItem(HTREEITEM item) {
  // The item goes in as the rectangle's first bytes, as the message expects.
  RECT rect{};
  std::memcpy(&rect, &item, sizeof item);
  ASSERT_TRUE(::SendMessage(control(IDC_TREE), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
  auto* view = qobject_cast<QAbstractItemView*>(widget(IDC_TREE));
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  settle();
}

// The desktop is the second root, after "Drives".
HTREEITEM EditorFixture::expandedDesktop() {
  const HTREEITEM desktop = nextItem(TVGN_NEXT, nextItem(TVGN_ROOT, nullptr));
  TVITEMA request{};
  request.mask = TVIF_STATE;
  request.hItem = desktop;
  request.stateMask = TVIS_EXPANDED;
  ::SendMessage(control(IDC_TREE), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&request));
  if (!(request.state & TVIS_EXPANDED)) {
    clickItem(desktop);
    QTest::keyClick(widget(IDC_TREE), Qt::Key_Right);
    settle();
  }
  return desktop;
}

void EditorFixture::selectDesktopEntry(const std::string& name) {
  HTREEITEM entry = nextItem(TVGN_CHILD, expandedDesktop());
  while (entry && labelOf(entry) != name) entry = nextItem(TVGN_NEXT, entry);
  ASSERT_NE(entry, nullptr) << name << " is not listed on the desktop";
  clickItem(entry);
  ASSERT_EQ(selectedLabel(), name);
}

void EditorFixture::click(int id) {
  QTest::mouseClick(widget(id), Qt::LeftButton);
  settle();
}

void EditorFixture::typeInto(int id, const std::string& utf8) {
  QWidget* edit = widget(id);
  edit->setFocus();
  // One key event per character, carrying its text: QTest's own typing knows ASCII only.
  for (const QChar character : QString::fromStdString(utf8)) {
    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
  settle();
}

void EditorFixture::replaceText(int id, const std::string& utf8) {
  QWidget* edit = widget(id);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  typeInto(id, utf8);
}

std::string EditorFixture::text(int id) const {
  char buffer[256] = {};
  ::GetWindowTextA(control(id), buffer, sizeof buffer);
  return buffer;
}

int EditorFixture::selectionOf(int comboId) const {
  return static_cast<int>(::SendMessage(control(comboId), CB_GETCURSEL, 0, 0));
}

void EditorFixture::choose(int comboId, int index) {
  ::SendMessage(control(comboId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool EditorFixture::haveTagChecked() const {
  return ::SendMessage(control(IDC_HAVETAG), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::unique_ptr<MessageBoxSeen> EditorFixture::clickExpectingMessage(int id) {
  const int before = velmoraMessageBoxCount();
  velmoraAutoAnswerMessageBoxes(IDOK);
  click(id);
  velmoraAutoAnswerMessageBoxes(0);
  if (velmoraMessageBoxCount() == before) return nullptr;
  return std::make_unique<MessageBoxSeen>(MessageBoxSeen{velmoraLastMessageBoxText(), velmoraLastMessageBoxCaption()});
}

std::string EditorFixture::trailerOf(const std::string& name) {
  const std::string bytes = readFile(desktopFile(name));
  return bytes.size() < 128 ? bytes : bytes.substr(bytes.size() - 128);
}

}  // namespace velmora::test
