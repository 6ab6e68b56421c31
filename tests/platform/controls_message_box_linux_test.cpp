// The message box hook of our Linux services: tests answer message boxes without showing them.
#include "winapi_testing.h"

#include <windows.h>

#include <gtest/gtest.h>

// The hook returns the answer set beforehand, so it must be set before each call. A null caption
// is recorded as "Error".
TEST(MessageBoxHook, RecordsTextAndCaptionAndAnswers) {
  struct Case {
    const char* text;
    const char* caption;
    UINT type;
    int answer;
    const char* recordedCaption;
  } cases[] = {{"File is read only", "Error", MB_OK, IDOK, "Error"},
               {"Save changes?", "Velmora", MB_YESNO | MB_ICONQUESTION, IDNO, "Velmora"},
               {"No caption", nullptr, MB_OK, IDOK, "Error"}};
  // The count runs on across tests, so the check is on the difference.
  int before = velmoraMessageBoxCount();
  for (const Case& c : cases) {
    velmoraAutoAnswerMessageBoxes(c.answer);
    EXPECT_EQ(MessageBoxA(NULL, c.text, c.caption, c.type), c.answer);
    EXPECT_EQ(velmoraLastMessageBoxText(), c.text);
    EXPECT_EQ(velmoraLastMessageBoxCaption(), c.recordedCaption);
  }
  // Puts the setting back so that the last answer does not carry over into later tests.
  velmoraAutoAnswerMessageBoxes(0);
  EXPECT_EQ(velmoraMessageBoxCount(), before + 3);
}
