// Linux only: what needs Qt to drive or to look at — the mouse, multibyte typing and pasting,
// what a control shows, and a real message box.
#include "LocaleVariables.h"
#include "ServicesTestSupport.h"
#include "user32/Icon.h"
#include "user32/Window.h"
#include "winapi_testing.h"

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
#include <QAbstractItemView>
#include <QWheelEvent>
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

// A character refused at the limit sounds the system's beep; one that fits does not.
TEST_F(ControlsOnScreen, TypedMultibyteTextStopsAtTheByteLimitOnACharacterWithABeep) {
  SendMessageA(item(kEdit), EM_LIMITTEXT, 5, 0);
  SetFocus(item(kEdit));
  const int beeps = velmoraBeepCount();
  typeCharacters(edit(), QString::fromUtf8("éé"));
  EXPECT_EQ(velmoraBeepCount(), beeps);
  typeCharacters(edit(), QString::fromUtf8("é"));
  EXPECT_EQ(windowText(item(kEdit)), "éé");
  EXPECT_EQ(velmoraBeepCount(), beeps + 1);
  QTest::keyClicks(edit(), "ab");
  EXPECT_EQ(windowText(item(kEdit)), "ééa");
  EXPECT_EQ(velmoraBeepCount(), beeps + 2);
}

// A single-line field takes pasted tabs and line breaks as spaces; what does not fit beeps.
TEST_F(ControlsOnScreen, PasteKeepsWhatFitsInWholeCharacters) {
  struct Case {
    const char* before;
    int limit;
    const char* pasted;
    const char* after;
    bool beeps;
  } cases[] = {
      {"a", 7, "日本語", "a日本", true},
      {"abcde", 7, "日本語", "abcde", true},
      {"", 4, "ab😀", "ab", true},
      {"", 6, "ab😀c", "ab😀", true},
      {"x", 30, "short", "xshort", false},
      {"", 30, "A\tB\nC\r\nD", "A B C  D", false},
      {"", 3, "A\nBC", "A B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    SetWindowTextA(item(kEdit), c.before);
    SendMessageA(item(kEdit), EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SetFocus(item(kEdit));
    pressKey(VK_END);
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    const int beeps = velmoraBeepCount();
    pressWith(VK_CONTROL, 'V');
    EXPECT_EQ(windowText(item(kEdit)), c.after);
    EXPECT_EQ(velmoraBeepCount() - beeps, c.beeps ? 1 : 0);
  }
}

// A paste the field had to change (tabs made spaces, cut at the limit) is one step to undo, and
// the typing before it stays undoable.
TEST_F(ControlsOnScreen, UndoSurvivesAChangedPaste) {
  struct Case {
    int limit;
    const char* pasted;
    const char* pastedAs;
  } cases[] = {
      {30, "C\tD\nE", "abC D E"},
      {4, "cdef", "abcd"},
      {30, "plain", "abplain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    SetWindowTextA(item(kEdit), "");
    SendMessageA(item(kEdit), EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SetFocus(item(kEdit));
    QTest::keyClicks(edit(), "ab");
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    pressWith(VK_CONTROL, 'V');
    EXPECT_EQ(windowText(item(kEdit)), c.pastedAs);
    pressWith(VK_CONTROL, 'Z');
    EXPECT_EQ(windowText(item(kEdit)), "ab");
    pressWith(VK_CONTROL, 'Z');
    EXPECT_EQ(windowText(item(kEdit)), "");
  }
}

// Setting the text the field shows already (a save, a load of the same tag) leaves the caret and
// the selection where the user had them; other text shows its start.
TEST_F(ControlsOnScreen, TheSameTextAgainKeepsCaretAndSelection) {
  SetWindowTextA(item(kEdit), "orig comment");
  SetFocus(item(kEdit));
  QTest::keyClick(edit(), Qt::Key_End);
  QTest::keyClicks(edit(), " one");
  SetWindowTextA(item(kEdit), "orig comment one");
  EXPECT_EQ(edit()->cursorPosition(), 16);
  edit()->setSelection(5, 7);
  SetWindowTextA(item(kEdit), "orig comment one");
  EXPECT_EQ(edit()->selectedText(), QString("comment"));
  SetWindowTextA(item(kEdit), "another text");
  EXPECT_EQ(edit()->cursorPosition(), 0);
  EXPECT_FALSE(edit()->hasSelectedText());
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

// A disabled dialog, as an owner behind its modal box, takes no clicks or keys but is drawn as
// before: its controls are not greyed.
TEST_F(ControlsOnScreen, ADisabledWindowKeepsItsLookAndTakesNoInput) {
  SetFocus(item(kEdit));
  EXPECT_FALSE(EnableWindow(m_dialog.handle(), FALSE));
  EXPECT_FALSE(IsWindowEnabled(m_dialog.handle()));
  EXPECT_TRUE(widgetOf<QPushButton>(item(kSave))->isEnabled());
  EXPECT_TRUE(edit()->isEnabled());
  QTest::mouseClick(widgetOf<QPushButton>(item(kSave)), Qt::LeftButton);
  QTest::keyClicks(edit(), "typed");
  EXPECT_TRUE(m_recording.commands.empty());
  EXPECT_EQ(windowText(item(kEdit)), "");

  EXPECT_TRUE(EnableWindow(m_dialog.handle(), TRUE));
  QTest::mouseClick(widgetOf<QPushButton>(item(kSave)), Qt::LeftButton);
  ASSERT_EQ(m_recording.commands.size(), 1u);
  EXPECT_EQ(m_recording.commands[0].id, kSave);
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

// Bytes that are not UTF-8 read in the code page of a Western locale, Windows-1252; an edited
// field goes back in the encoding it was read in when it fits, else in UTF-8, and its limit counts
// the bytes it will be written in.
TEST_F(ControlsOnScreen, NarrowTextIsUtf8OrWindows1252BothWays) {
  struct Case {
    const char* set;
    const char* shown;
    const char* typed;
    const char* written;
  } cases[] = {
      {"Am\xe9lie", "Amélie", "!", "Am\xe9lie!"},
      {"Am\xe9lie", "Amélie", "ā", "Amélieā"},  // no byte for it in the code page
      {"Amélie", "Amélie", "é", "Amélieé"},
      {"\x80 \x81", "€ \u0081", "\u2122", "\x80 \x81\x99"},  // every byte has a reading
  };
  SendMessageA(item(kEdit), EM_LIMITTEXT, 100, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    SetWindowTextA(item(kEdit), c.set);
    EXPECT_EQ(edit()->text(), QString::fromUtf8(c.shown));
    SetFocus(item(kEdit));
    QTest::keyClick(edit(), Qt::Key_End);
    typeCharacters(edit(), QString::fromUtf8(c.typed));
    EXPECT_EQ(windowText(item(kEdit)), c.written);
  }
  SendMessageA(item(kEdit), EM_LIMITTEXT, 7, 0);
  SetWindowTextA(item(kEdit), "Am\xe9lie");
  QTest::keyClick(edit(), Qt::Key_End);
  typeCharacters(edit(), QString::fromUtf8("éé"));
  EXPECT_EQ(windowText(item(kEdit)), "Am\xe9lie\xe9");
}

// A field read in a double-byte code page counts two bytes where UTF-8 would count three, and one
// for a half-width letter; a paste that no longer fits the code page is counted, and written, in
// UTF-8.
TEST_F(ControlsOnScreen, AFieldReadInADoubleByteCodePageCountsItsBytesThere) {
  struct Case {
    int limit;
    const char* pasted;
    const char* written;
  } cases[] = {
      {8, "表表表表", "\x83\x5c\x95\x5c\x95\x5c\x95\x5c"},  // ソ表表表
      {4, "ｱｲｳ", "\x83\x5c\xb1\xb2"},                           // ソｱｲ
      {8, "é表表", "ソé表"},                                       // é is not in 932
  };
  velmora::test::LocaleVariables locale;
  locale.set("ja_JP.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    SetWindowTextA(item(kEdit), "\x83\x5c");
    EXPECT_EQ(edit()->text(), QString::fromUtf8("ソ"));
    SendMessageA(item(kEdit), EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SetFocus(item(kEdit));
    pressKey(VK_END);
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    pressWith(VK_CONTROL, 'V');
    EXPECT_EQ(windowText(item(kEdit)), c.written);
  }
}

// As the system's edit control, new text shows its start, not its end; so does a chosen entry.
TEST_F(ControlsOnScreen, SetTextAndChosenEntriesShowTheirStart) {
  SetWindowTextA(item(kEdit), std::string(200, 'x').append("END").c_str());
  EXPECT_EQ(edit()->cursorPosition(), 0);
  QComboBox* combo = widgetOf<QComboBox>(item(kCombo));
  for (const char* entry : {"Action", "Action/Adventure and a great deal more than fits the box"})
    SendMessageA(item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  SetFocus(item(kCombo));
  SendMessageA(item(kCombo), CB_SETCURSEL, 0, 0);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(SendMessageA(item(kCombo), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
  EXPECT_GE(combo->view()->minimumWidth(), combo->view()->sizeHintForColumn(0));
}

// The wheel turns a list only when it has the focus; otherwise the focused control gets it.
TEST_F(ControlsOnScreen, TheWheelChangesAListOnlyWhenItHasTheFocus) {
  QComboBox* combo = widgetOf<QComboBox>(item(kCombo));
  for (const char* entry : {"Unrated", "G", "PG"}) SendMessageA(item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  SendMessageA(item(kCombo), CB_SETCURSEL, 1, 0);
  auto turnWheel = [&] {
    const QPoint centre = combo->rect().center();
    QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
  };
  SetFocus(item(kEdit));
  turnWheel();
  EXPECT_EQ(SendMessageA(item(kCombo), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(combo->currentIndex(), 1);
  SetFocus(item(kCombo));
  turnWheel();
  EXPECT_EQ(combo->currentIndex(), 2);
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

// A message box owns its keys: nothing reaches the dialog behind it, and it fits its caption.
TEST(MessageBoxOnScreen, KeysCloseTheBoxAndNeverReachItsOwner) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_F4, Qt::AltModifier}};
  const char* caption = "An error caption far wider than its short text";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    RecordingDialog recording;
    ShownTestDialog owner;
    int boxWidth = 0;
    int captionWidth = 0;
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      boxWidth = box->width();
      captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
      flags = box->windowFlags();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);  // not the owner's menu
      QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
      if (QApplication::activeModalWidget() == box) box->done(0);  // the key did nothing: fail, not hang
    });
    EXPECT_EQ(MessageBoxA(owner.handle(), "Short", caption, MB_OK), IDOK);
    EXPECT_TRUE(recording.commands.empty());
    EXPECT_TRUE(recording.systemCommands.empty());
    EXPECT_TRUE(IsWindow(owner.handle()));
    EXPECT_GT(boxWidth, captionWidth);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }
}
