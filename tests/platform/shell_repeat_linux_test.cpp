// Linux only: describing a path twice in a row, as the folder tree does for its two icons, may
// reuse the first status; it must never outlive that one following call.
#include "TestFiles.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using velmora::test::TempFolder;

namespace {

DWORD_PTR describe(const std::string& path, UINT extraFlags = 0) {
  SHFILEINFOA info{};
  const DWORD_PTR result =
      SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON | extraFlags);
  DestroyIcon(info.hIcon);
  return result;
}

TEST(ShellFileInfoRepeat, AReusedStatusServesOnlyTheNextCallForThatPath) {
  TempFolder folder;
  const std::string clip = folder / "clip.avi";
  const std::string other = folder.file("other.avi");

  folder.file("clip.avi");
  EXPECT_NE(describe(clip), 0u);
  EXPECT_NE(describe(clip, SHGFI_OPENICON), 0u);
  std::remove(clip.c_str());
  EXPECT_EQ(describe(clip), 0u);  // the pair is over: the file is seen gone

  folder.file("clip.avi");
  EXPECT_NE(describe(clip), 0u);
  EXPECT_NE(describe(other), 0u);
  std::remove(clip.c_str());
  EXPECT_EQ(describe(clip), 0u);  // another path came between

  EXPECT_EQ(describe(clip), 0u);
  folder.file("clip.avi");
  EXPECT_NE(describe(clip), 0u);  // a failure is never reused
}

}  // namespace
