// How a failed open reads to the user when there was no name to open.
#include <afxwin.h>

#include <gtest/gtest.h>

TEST(CFileExceptionTest, OpeningWithoutANameSaysSoRatherThanNamingAnEmptyFile) {
  CFileException failure(CFileException::badPath, ERROR_INVALID_PARAMETER, nullptr);
  char message[512];
  ASSERT_TRUE(failure.GetErrorMessage(message, sizeof message));
  EXPECT_EQ(CString(message).Find("Cannot open a file: no file was named: "), 0) << message;
}
