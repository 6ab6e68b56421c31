// Paths rebuilt from the labels: files, folders, drives, the roots and placeholders.
#include <filesystem>

#include "TestFiles.h"
#include "TreeTest.h"
#include "TreeTestEnvironment.h"

namespace {

class ItemPathTest : public TreeTest {
protected:
  // Converting to std::string lets the tests compare the returned path byte by byte.
  std::string pathOf(HTREEITEM item) { return std::string(m_tree.GetSelectedPath(item)); }
};

TEST_F(ItemPathTest, FilesEndWithTheirNameAndFoldersWithTheSeparator) {
  makeFile("Movies/a.avi");
  makeFolder("Movies/Sub/deeper");
  makeFolder("Movies/Empty");
  HTREEITEM movies = openItem({"Movies"});
  m_harness.expand(movies);
  HTREEITEM empty = m_harness.child(movies, "Empty");
  // Expanding an empty folder leaves it with a blank child, a case of its own beside the
  // placeholder of Sub, which is never expanded.
  m_harness.expand(empty);
  HTREEITEM sub = m_harness.child(movies, "Sub");

  struct Case {
    const char* what;
    HTREEITEM item;
    std::string path;
  };
  const Case cases[] = {
      {"file in an expanded folder", m_harness.child(movies, "a.avi"), nativePath("Movies/a.avi")},
      {"expanded folder", movies, nativePath("Movies/")},
      {"folder never expanded", sub, nativePath("Movies/Sub/")},
      {"the desktop root", m_harness.desktop(), testDesktopPath() + velmora::test::kSeparator},
      {"the Drives root", m_harness.drives(), ""},
      {"placeholder of a folder never expanded", m_tree.GetChildItem(sub), ""},
      {"blank child of an empty expanded folder", m_tree.GetChildItem(empty), ""},
      {"no item", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pathOf(c.item), c.path);
  }
  EXPECT_EQ(std::string(m_tree.GetItemPath("", m_harness.drives())), "");
  // Text handed in as the rest of a path is dropped as well, since the Drives item stands for no
  // folder.
  EXPECT_EQ(std::string(m_tree.GetItemPath("rest", m_harness.drives())), "");
}

TEST_F(ItemPathTest, NamesOfAnyBytesRebuildToTheirExactPath) {
  // Some names hold bytes that are not valid UTF-8, such as a lone 0xC3 before the period, so a
  // conversion on the way to the label or back would change them.
  const std::string names[] = {
      "two  spaces and  more.avi",
      "several.periods.in.it..mkv",
      "no extension",
#ifndef _WIN32
      // Windows drops trailing spaces and periods from the names it is given.
      " leading and trailing ",
#endif
      "latin1 \xE9t\xE9 \xFF\xFE.avi",
      "cut utf-8 \xC3.avi",
  };
  for (const std::string& name : names) makeFile("odd/" + name);
  makeFolder("odd/\xE9t\xE9 folder");
  makeFile("odd/\xE9t\xE9 folder/inside \xFF.avi");

  HTREEITEM odd = openItem({"odd"});
  m_harness.expand(odd);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    HTREEITEM item = m_harness.child(odd, name);
    ASSERT_NE(item, nullptr);
    const std::string path = pathOf(item);
    EXPECT_EQ(path, nativePath("odd/" + name));
    // The rebuilt path must also reach the real file on disk, not merely match the expected text.
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
  }
  HTREEITEM inside = m_harness.open(m_harness.child(odd, "\xE9t\xE9 folder"), {"inside \xFF.avi"});
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(pathOf(inside), nativePath("odd/\xE9t\xE9 folder/inside \xFF.avi"));
}

// Drive items belong to the drive strings by position; the label plays no part.
class CFixedDrivesTree : public CFolderTreeCtrl {
public:
  HTREEITEM drivesItem() const { return m_hDrivesItem; }

  // Fills m_szDrives as GetLogicalDriveStrings would, each root followed by a zero and an empty
  // string at the end, and adds the items in the same order. Roots and items must stay in step,
  // because the position is what links them.
  std::vector<HTREEITEM> showDrives(const std::vector<std::string>& roots) {
    RemoveChildren(m_hDrivesItem, false);
    char* next = m_szDrives;
    std::vector<HTREEITEM> items;
    for (const std::string& root : roots) {
      next = std::copy(root.begin(), root.end(), next);
      *next++ = '\0';
      // The label is deliberately no path: one built from "Volume /" would lead nowhere.
      items.push_back(InsertTextItem(("Volume " + root).c_str(), m_hDrivesItem, true, 0, 0));
    }
    *next = '\0';
    return items;
  }
};

TEST_F(ItemPathTest, EachDriveItemYieldsItsOwnDriveString) {
  CFixedDrivesTree tree;
  TreeHarness harness(tree);
  makeFile("second/inside/clip.avi");
  const std::string second = nativePath("second/");
  // The first root is a prefix of the second, so a mix-up of the two positions shows as a wrong
  // string.
  const std::vector<HTREEITEM> drives = tree.showDrives({"/", second});

  EXPECT_EQ(std::string(tree.GetItemPath("", drives[0])), "/");
  EXPECT_EQ(std::string(tree.GetItemPath("", drives[1])), second);
  harness.expand(drives[1]);
  // Asked again after the expansion, because having real children must not change the drive's own
  // path.
  EXPECT_EQ(std::string(tree.GetItemPath("", drives[1])), second);
  HTREEITEM clip = harness.open(harness.child(drives[1], "inside"), {"clip.avi"});
  ASSERT_NE(clip, nullptr);
  // The drive string already ends with a separator, so the path continues with "inside" and must
  // not get a second one.
  EXPECT_EQ(std::string(tree.GetSelectedPath(clip)), nativePath("second/inside/clip.avi"));
}

}  // namespace
