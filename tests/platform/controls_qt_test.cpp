// Linux only: what needs Qt to drive or to look at — the mouse, multibyte typing and pasting,
// what a control shows, and a real message box.
#include "ServicesTestSupport.h"
#include "Icon.h"
#include "Window.h"

#include <windows.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace services_test;

namespace {

template <typename Widget>
Widget* widgetOf(HWND handle) {
  winapi::Window* window = winapi::Window::fromHandle(handle);
  return window ? qobject_cast<Widget*>(window->widget()) : nullptr;
}

// Characters as a keyboard layout types them: a key event carrying the text (QTest knows ASCII only).
void typeCharacters(QWidget* target, const QString& text) {
  for (QChar character : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &press);
  }
}

class ControlsOnScreen : public ::testing::Test {
protected:
  HWND item(int id) const { return m_dialog.item(id); }
  QLineEdit* edit() const { return widgetOf<QLineEdit>(item(kEdit)); }

  RecordingDialog m_recording;
  ShownTestDialog m_dialog;
};

}  // namespace

TEST_F(ControlsOnScreen, TypedMultibyteTextStopsAtTheByteLimitOnACharacter) {
  SendMessageA(item(kEdit), EM_LIMITTEXT, 5, 0);
  SetFocus(item(kEdit));
  typeCharacters(edit(), QString::fromUtf8("ééé"));
  EXPECT_EQ(windowText(item(kEdit)), "éé");
  QTest::keyClicks(edit(), "ab");
  EXPECT_EQ(windowText(item(kEdit)), "ééa");
}

TEST_F(ControlsOnScreen, PasteKeepsWhatFitsInWholeCharacters) {
  struct Case {
    const char* before;
    int limit;
    const char* pasted;
    const char* after;
  } cases[] = {
      {"a", 7, "日本語", "a日本"},
      {"abcde", 7, "日本語", "abcde"},
      {"", 4, "ab😀", "ab"},
      {"", 6, "ab😀c", "ab😀"},
      {"x", 30, "short", "xshort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    SetWindowTextA(item(kEdit), c.before);
    SendMessageA(item(kEdit), EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SetFocus(item(kEdit));
    pressKey(VK_END);
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    pressWith(VK_CONTROL, 'V');
    EXPECT_EQ(windowText(item(kEdit)), c.after);
  }
}

TEST_F(ControlsOnScreen, ClicksReachButtonsThroughTheirGroupBox) {
  QTest::mouseClick(widgetOf<QPushButton>(item(kSave)), Qt::LeftButton);
  QTest::mouseClick(widgetOf<QCheckBox>(item(kCheck)), Qt::LeftButton);
  ASSERT_EQ(m_recording.commands.size(), 2u);
  EXPECT_EQ(m_recording.commands[0].id, kSave);
  EXPECT_EQ(m_recording.commands[1].id, kCheck);
  EXPECT_EQ(m_recording.commands[1].code, BN_CLICKED);
  EXPECT_EQ(SendMessageA(item(kCheck), BM_GETCHECK, 0, 0), BST_UNCHECKED);  // BS_CHECKBOX: clicks do not toggle

  SetFocus(item(kSave));
  QTest::mouseClick(edit(), Qt::LeftButton);  // inside the "Fields" group box
  EXPECT_EQ(GetFocus(), item(kEdit));
}

TEST_F(ControlsOnScreen, StaticsShowMnemonicsAsWindowsDrawsThem) {
  EXPECT_EQ(widgetOf<QLabel>(item(kText))->text(), "A & B");
  QLabel* icon = widgetOf<QLabel>(item(kIcon));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
  const QIcon* loaded = winapi::iconOf(LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCE(200)));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->availableSizes().contains(QSize(16, 16)));
  EXPECT_TRUE(loaded->availableSizes().contains(QSize(32, 32)));
}

TEST_F(ControlsOnScreen, ComboEditWithoutAutoScrollRefusesTextWiderThanTheBox) {
  QComboBox* combo = widgetOf<QComboBox>(item(kCombo));
  SetFocus(item(kCombo));
  QTest::keyClicks(combo->lineEdit(), QString(60, 'W'));
  qsizetype typed = combo->lineEdit()->text().size();
  EXPECT_GT(typed, 0);
  EXPECT_LT(typed, 60);
  EXPECT_LE(combo->lineEdit()->fontMetrics().horizontalAdvance(combo->lineEdit()->text()), combo->width());
}

TEST(MessageBoxOnScreen, ShowsExactlyItsTextCaptionAndButtons) {
  QString shownText, shownTitle;
  int buttons = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownTitle = box->windowTitle();
    buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(MessageBoxA(NULL, "Overwrite <b>tag</b>?", "Velmora", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(shownText, "Overwrite <b>tag</b>?");
  EXPECT_EQ(shownTitle, "Velmora");
  EXPECT_EQ(buttons, 2);
}
