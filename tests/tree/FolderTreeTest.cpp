// Roots, insertions, expansion and collapse of the folder tree over real temporary folders.
#include <gmock/gmock.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "TreeTest.h"
#include "TreeTestEnvironment.h"
#ifndef _WIN32
#include "Nobody.h"
#endif

namespace {

using Icons = std::pair<IconLook, IconLook>;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Takes the expected icon straight from the system library, so a test compares what an item shows
// instead of trusting its image index.
IconLook shellLibraryIconLook(UINT index, HIMAGELIST like) {
  return takeIconLook(ExtractIcon(AfxGetInstanceHandle(), "shell32.dll", index), like);
}


// Only opening the folder is tried; the error_code overload turns a refusal into false instead of
// an exception.
bool canList(const std::string& path) {
  std::error_code error;
  std::filesystem::directory_iterator listing(path, error);
  return !error;
}

class FolderTreeTest : public TreeTest {
protected:
  // The lone child has no text, shows image 0 twice and has no children of its own. A failed
  // ASSERT leaves only this helper, so the calling test runs on.
  void expectPlaceholderOnly(HTREEITEM item) {
    const std::vector<HTREEITEM> children = m_harness.children(item);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(m_harness.label(children[0]), "");
    EXPECT_EQ(m_harness.images(children[0]), std::make_pair(0, 0));
    EXPECT_EQ(m_tree.GetChildItem(children[0]), nullptr);
  }

  // Every item below root, with the icons it shows.
  std::map<HTREEITEM, Icons> iconsBelow(HTREEITEM root) {
    std::map<HTREEITEM, Icons> icons;
    for (HTREEITEM child : m_harness.children(root)) {
      icons[child] = m_harness.icons(child);
      // Handles are unique within the tree, so merging the deeper levels never meets a key that is
      // already there.
      icons.merge(iconsBelow(child));
    }
    return icons;
  }
};

// The second pass runs on the tree that InitTree(true) rebuilt and must find exactly what the
// first one found.
TEST_F(FolderTreeTest, InitTreeMakesDrivesThenTheDesktopEachWithOnePlaceholder) {
  ASSERT_TRUE(m_harness.created());
  for (int run = 0; run < 2; ++run) {
    EXPECT_THAT(m_harness.labels(TVI_ROOT),
                ElementsAre("Drives", std::filesystem::path(testDesktopPath()).filename().string()));
    expectPlaceholderOnly(m_harness.drives());
    expectPlaceholderOnly(m_harness.desktop());

    // The blank images, then the desktop icon, then the drives icon, and nothing else.
    const int blanks = blankImageCount();
    // Stated relative to the number of blanks: with one blank image the list holds three, the
    // desktop shows 1 and the drives item 2.
    EXPECT_EQ(m_harness.imageCount(), blanks + 2);
    EXPECT_EQ(m_harness.images(m_harness.desktop()), std::make_pair(blanks, blanks));
    EXPECT_EQ(m_harness.images(m_harness.drives()), std::make_pair(blanks + 1, blanks + 1));
    const IconLook desktopIcon = shellLibraryIconLook(34, m_harness.imageList());
    const IconLook drivesIcon = shellLibraryIconLook(15, m_harness.imageList());
    // Two empty looks would compare equal and prove nothing, so the desktop's expected icon must
    // really have been found.
    EXPECT_FALSE(desktopIcon.empty());
    EXPECT_EQ(m_harness.icons(m_harness.desktop()), Icons(desktopIcon, desktopIcon));
    EXPECT_EQ(m_harness.icons(m_harness.drives()), Icons(drivesIcon, drivesIcon));

    // Building the tree again starts over instead of adding to it.
    m_harness.expand(m_harness.desktop());
    m_tree.InitTree(true);
  }
}

// Drawn over a dark canvas, the blank image that items without an icon show has the window's
// colour in every pixel, as the tree's background does, and no black.
TEST_F(FolderTreeTest, TheBlankImageShowsTheWindowColour) {
#ifndef _WIN32
  GTEST_SKIP() << "our services keep no pixels for images; the Windows build checks what they show";
#else
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(m_harness.imageList(), &width, &height));
  BITMAPINFO format{};
  // The negative height stores the rows from the top down. At 32 bits a pixel the rows need no
  // padding, so the canvas can be read as one array of width * height values.
  format.bmiHeader = {sizeof(format.bmiHeader), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ stock = SelectObject(dc, canvas);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // A COLORREF keeps red in its lowest byte, while a pixel of this bitmap keeps blue there. Red
  // 0x10, green 0x20 and blue 0x30 are 0x302010 as a COLORREF and 0x102030 as a pixel.
  const std::uint32_t windowPixel = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
  // Black shows up whatever the image leaves undrawn: a transparent pixel would stay black and
  // differ from the window's colour.
  PatBlt(dc, 0, 0, width, height, BLACKNESS);
  ASSERT_TRUE(ImageList_Draw(m_harness.imageList(), 0, dc, 0, 0, ILD_NORMAL));
  // GDI may hold drawing calls back in a batch, so they must be flushed before the bitmap's memory
  // is read directly.
  GdiFlush();
  const auto* pixel = static_cast<const std::uint32_t*>(bits);
  const auto* end = pixel + width * height;
  // The mask drops the top byte, which carries no colour in this format and may differ from the
  // one in windowPixel.
  const auto* other = std::find_if(pixel, end, [&](std::uint32_t p) { return (p & 0xFFFFFF) != windowPixel; });
  EXPECT_EQ(other, end) << "pixel " << (other - pixel) << " is " << std::hex << (other != end ? *other : 0);
  // A bitmap cannot be deleted properly while a device context holds it, so the stock bitmap goes
  // back in first.
  SelectObject(dc, stock);
  DeleteObject(canvas);
  DeleteDC(dc);
#endif
}

TEST_F(FolderTreeTest, InsertPathItemAppendsOnlyTheIconsItIsAskedFor) {
  const std::string file = makeFile("clip.avi");
  // An index of -1 asks for the item's own icon, and any other value is used as it stands; added
  // is how many images the list must grow by.
  struct Case {
    const char* path;
    int image;
    int selectedImage;
    int added;
    const char* label;
  };
  // Like file above, this string must live as long as the cases, which keep only its c_str().
  const std::string missing = nativePath("no such file");
  const Case cases[] = {
      {file.c_str(), -1, -1, 2, "clip.avi"},
      {file.c_str(), 0, 0, 0, "clip.avi"},
      {file.c_str(), -1, 0, 1, "clip.avi"},
      // A name the shell cannot describe: no label, the blank image, nothing owned.
      {missing.c_str(), -1, -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.image) + "," + std::to_string(c.selectedImage));
    // Measured anew for each case, because the items of earlier cases stay in the tree and keep
    // their icons.
    const int before = m_harness.imageCount();
    HTREEITEM item = m_tree.InsertPathItem(c.path, m_harness.desktop(), false, c.image, c.selectedImage);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(m_harness.imageCount(), before + c.added);
    EXPECT_EQ(m_harness.label(item), c.label);
    const auto [normal, selected] = m_harness.images(item);
    // With 10 images before, asking for both icons gives 10 and 11, and asking for the normal one
    // alone gives 10 and the index passed for the other. When nothing was added, -1 turns into
    // image 0.
    EXPECT_EQ(normal, c.image != -1 ? c.image : c.added > 0 ? before : 0);
    EXPECT_EQ(selected, c.selectedImage != -1 ? c.selectedImage : c.added > 0 ? before + c.added - 1 : 0);
  }
}

TEST_F(FolderTreeTest, ExpandingListsFoldersFirstThenFilesWithTheirOwnIcons) {
  makeFolder("Series");
  makeFolder("Extras");
  makeFile("b.mkv");
  makeFile("a.avi");
  makeFile("notes.txt");
  HTREEITEM folderItem = openItem({});
  // Counted once the folder's item is reachable, so the difference is due to this expansion alone.
  const int before = m_harness.imageCount();
  m_harness.expand(folderItem);

  const std::vector<std::string> labels = m_harness.labels(folderItem);
  ASSERT_EQ(labels.size(), 5u);
  // Folders come before files, but the order inside each group is left open, hence the two
  // unordered comparisons.
  EXPECT_THAT(std::vector<std::string>(labels.begin(), labels.begin() + 2), UnorderedElementsAre("Series", "Extras"));
  EXPECT_THAT(std::vector<std::string>(labels.begin() + 2, labels.end()),
              UnorderedElementsAre("b.mkv", "a.avi", "notes.txt"));
  // Five items with a normal and a selected icon each.
  EXPECT_EQ(m_harness.imageCount(), before + 10);

  std::set<int> indexes;
  const std::vector<HTREEITEM> children = m_harness.children(folderItem);
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    if (i < 2) {
      expectPlaceholderOnly(children[i]);
    } else {
      EXPECT_EQ(m_tree.GetChildItem(children[i]), nullptr);
    }
    const auto [normal, selected] = m_harness.images(children[i]);
    EXPECT_EQ(selected, normal + 1);
    EXPECT_GE(normal, before);
    indexes.insert({normal, selected});
    // The expected look is asked for with the attributes of the item's kind, a directory for the
    // first two and a plain file for the rest.
    const DWORD listed = i < 2 ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    EXPECT_EQ(m_harness.icons(children[i]), shellIconLooks(nativePath(labels[i]), m_harness.imageList(), listed));
  }
  // The set drops duplicates, so ten entries mean that no two items share an image.
  EXPECT_EQ(indexes.size(), 10u);
}

TEST_F(FolderTreeTest, AFolderWithNothingToListKeepsOneBlankChild) {
  makeFolder("empty");
  // The folder inside makes sure that a blank child comes from the refused listing and not from an
  // empty folder.
  makeFolder("locked/inside");
  makeFolder("vanishing");
  struct Case {
    const char* name;
    void (*breakIt)(const std::string& path);
  };
  const Case cases[] = {
      {"empty", [](const std::string&) {}},
#ifndef _WIN32
      // Windows refuses a listing through the folder's access list; std::filesystem's permissions
      // only set the read-only attribute there, which does not stop one.
      {"locked", [](const std::string& path) { std::filesystem::permissions(path, std::filesystem::perms::none); }},
#endif
      {"vanishing", [](const std::string& path) { std::filesystem::remove_all(path); }},
  };
  // The parent is listed while all three folders are intact, so their items already exist when
  // each folder is broken just before its own expansion.
  HTREEITEM folderItem = openFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = nativePath(c.name);
    c.breakIt(path);
#ifndef _WIN32
    // Permissions do not stop root: the locked folder is listed as an ordinary user would.
    std::optional<velmora::test::Nobody> ordinary;
    if (std::string(c.name) == "locked") ordinary.emplace();
#endif
    ASSERT_TRUE(canList(folder()));  // only the broken folder is out of reach
    const int before = m_harness.imageCount();
    HTREEITEM item = m_harness.child(folderItem, c.name);
    ASSERT_NE(item, nullptr);
    m_harness.expand(item);
    expectPlaceholderOnly(item);
    // The blank child uses image 0, so an expansion that finds nothing must not add an image.
    EXPECT_EQ(m_harness.imageCount(), before);
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
  }
}

// Refuses text files and records, for each file it is asked about, whether the busy cursor showed.
class CNoTextFilesTree : public CFolderTreeCtrl {
public:
  bool AcceptFile(CString name) override {
    // SetCursor hands back the cursor it replaces, so clearing it and putting it back at once
    // reads which one is showing.
    HCURSOR current = SetCursor(nullptr);
    SetCursor(current);
    busyWhileAsked.push_back(current == LoadCursor(nullptr, IDC_WAIT));
    asked.insert(std::string(name));
    const std::string text(name);
    // The size test comes first because size() - 4 would wrap around for a shorter name and make
    // compare throw.
    return text.size() < 4 || text.compare(text.size() - 4, 4, ".txt") != 0;
  }

  std::set<std::string> asked;
  std::vector<bool> busyWhileAsked;
};

TEST_F(FolderTreeTest, AcceptFileDecidesWhichFilesAreListedWhileTheCursorIsBusy) {
  CNoTextFilesTree tree;
  TreeHarness harness(tree);
  makeFile("mixed/a.txt");
  makeFile("mixed/b.avi");
  // A folder with the refused extension shows that the filter applies to files only: it is listed,
  // and its name never reaches AcceptFile.
  makeFolder("mixed/folder.txt");
  makeFile("only text/readme.txt");

  HTREEITEM testFolder = harness.open(harness.desktop(), {std::filesystem::path(folder()).filename().string()});
  HTREEITEM mixed = harness.open(testFolder, {"mixed"});
  harness.expand(mixed);
  EXPECT_THAT(harness.labels(mixed), ElementsAre("folder.txt", "b.avi"));
  EXPECT_THAT(tree.asked, UnorderedElementsAre("a.txt", "b.avi"));
  // The vector gets an entry for each call while the set would hide repeats, so two entries also
  // prove that each file was asked about once.
  EXPECT_THAT(tree.busyWhileAsked, ElementsAre(true, true));

  HTREEITEM onlyText = harness.child(testFolder, "only text");
  harness.expand(onlyText);
  // A folder whose files are all refused looks the same as an empty one, with a single blank
  // child.
  ASSERT_EQ(harness.labels(onlyText), std::vector<std::string>{""});
  EXPECT_EQ(harness.images(harness.children(onlyText)[0]), std::make_pair(0, 0));

  // The same read as in AcceptFile, now to see that the busy cursor is gone once the expansions
  // are over.
  HCURSOR after = SetCursor(nullptr);
  SetCursor(after);
  EXPECT_NE(after, LoadCursor(nullptr, IDC_WAIT));
}

TEST_F(FolderTreeTest, ExpandingDrivesListsEachDriveRootWithAPlaceholder) {
  char drives[500] = {};
  ASSERT_GT(GetLogicalDriveStrings(sizeof(drives), drives), 0u);
  std::vector<std::string> roots;
  // The buffer holds zero-terminated strings one after another, and an empty string ends the list.
  // For "C:\" the step is 3 + 1 characters, which lands on the next drive or on the closing zero.
  for (const char* drive = drives; *drive != '\0'; drive += std::string(drive).size() + 1) roots.push_back(drive);

  m_harness.expand(m_harness.drives());
  const std::vector<HTREEITEM> items = m_harness.children(m_harness.drives());
  ASSERT_EQ(items.size(), roots.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(roots[i]);
    expectPlaceholderOnly(items[i]);
    // The path must be the bare drive string, whatever label the shell gives the drive.
    EXPECT_EQ(std::string(m_tree.GetItemPath("", items[i])), roots[i]);
    EXPECT_EQ(m_harness.icons(items[i]), shellIconLooks(roots[i], m_harness.imageList()));
  }
  // Each drive adds a normal and a selected icon to those of the two roots; the placeholders add
  // none.
  EXPECT_EQ(m_harness.imageCount(), rootImageCount() + 2 * static_cast<int>(roots.size()));
}

TEST_F(FolderTreeTest, CollapsingReleasesEveryIconOfTheSubtree) {
  makeFile("Movies/Old/a.avi");
  makeFile("Movies/Old/b.avi");
  makeFile("Movies/new.mkv");
  makeFile("other.txt");
  // Taken before openItem expands anything, so collapsing the desktop has to release the icons of
  // every level opened below.
  const int before = m_harness.imageCount();
  HTREEITEM old = openItem({"Movies", "Old"});
  m_harness.expand(old);
  ASSERT_EQ(m_harness.labels(old).size(), 2u);

  HTREEITEM desktop = m_harness.desktop();
  m_harness.collapse(desktop);
  expectPlaceholderOnly(desktop);
  EXPECT_EQ(m_harness.imageCount(), before);
  // The desktop's own icon sits before those of its subtree, so its index must not move.
  EXPECT_EQ(m_harness.images(desktop), std::make_pair(blankImageCount(), blankImageCount()));
}

TEST_F(FolderTreeTest, AfterACollapseInTheMiddleEveryItemStillShowsItsOwnIcons) {
  for (const char* name : {"A", "B", "C"}) {
    makeFile(std::string(name) + "/inner/deep.mkv");
    makeFile(std::string(name) + "/one.avi");
    makeFile(std::string(name) + "/two.txt");
  }
  // Icons are appended in expansion order: A's, B's, those of B's inner folder, then C's.
  HTREEITEM folderItem = openFolder();
  HTREEITEM b = m_harness.child(folderItem, "B");
  m_harness.expand(m_harness.child(folderItem, "A"));
  m_harness.expand(b);
  m_harness.expand(m_harness.child(b, "inner"));
  m_harness.expand(m_harness.child(folderItem, "C"));

  // The maps record how the icons look and not their indexes, so they must stay equal even where a
  // collapse renumbers the images.
  std::map<HTREEITEM, Icons> icons = iconsBelow(TVI_ROOT);
  HTREEITEM c = m_harness.child(folderItem, "C");
  const std::vector<HTREEITEM> cChildren = m_harness.children(c);
  std::vector<std::pair<int, int>> cImagesBefore;
  for (HTREEITEM item : cChildren) cImagesBefore.push_back(m_harness.images(item));
  // Has to be collected before the collapse, which deletes these items; afterwards their handles
  // serve only as keys to erase.
  const std::map<HTREEITEM, Icons> released = iconsBelow(b);
  const int countBefore = m_harness.imageCount();

  m_harness.collapse(b);
  // B's subtree held inner (with deep.mkv), one.avi and two.txt: four items, eight icons.
  EXPECT_EQ(m_harness.imageCount(), countBefore - 8);
  for (const auto& [item, itemIcons] : released) icons.erase(item);
  std::map<HTREEITEM, Icons> iconsAfter = iconsBelow(TVI_ROOT);
  iconsAfter.erase(m_harness.children(b).at(0));  // the placeholder put back is new
  EXPECT_EQ(iconsAfter, icons);
  // Removing eight images moves the later ones down by eight: a child of C that showed 30 and 31
  // must now show 22 and 23.
  for (std::size_t i = 0; i < cChildren.size(); ++i) {
    EXPECT_EQ(m_harness.images(cChildren[i]),
              std::make_pair(cImagesBefore[i].first - 8, cImagesBefore[i].second - 8));
  }
}

TEST_F(FolderTreeTest, ExpandCollapseExpandGivesTheSameChildrenAndIcons) {
  makeFolder("Shows/Season 1");
  makeFile("Shows/pilot.avi");
  makeFile("Shows/cover.png");
  HTREEITEM shows = openItem({"Shows"});
  // Handles are left out because a second expansion creates new items; the label, the indexes and
  // the looks are what must come back.
  const auto snapshot = [&] {
    std::vector<std::tuple<std::string, std::pair<int, int>, Icons>> items;
    for (HTREEITEM child : m_harness.children(shows)) {
      items.emplace_back(m_harness.label(child), m_harness.images(child), m_harness.icons(child));
    }
    return items;
  };
  const int before = m_harness.imageCount();
  m_harness.expand(shows);
  const auto first = snapshot();
  ASSERT_EQ(first.size(), 3u);
  m_harness.collapse(shows);
  // With the count back at its old value, the second expansion appends from the same position and
  // can give the same indexes.
  EXPECT_EQ(m_harness.imageCount(), before);
  expectPlaceholderOnly(shows);
  m_harness.expand(shows);
  EXPECT_EQ(snapshot(), first);
}

TEST_F(FolderTreeTest, KeysExpandAndCollapseThroughTheControlsOwnNotification) {
  makeFile("keys/clip.avi");
  HTREEITEM keys = openItem({"keys"});
  const int before = m_harness.imageCount();
  // The key goes to the control, whose own notification has to trigger the listing, unlike the
  // direct expand and collapse of the other tests.
  m_harness.pressKeyOn(keys, VK_RIGHT);
  EXPECT_THAT(m_harness.labels(keys), ElementsAre("clip.avi"));
  // One file brings two icons, and the placeholder it replaced had none to release.
  EXPECT_EQ(m_harness.imageCount(), before + 2);
  m_harness.pressKeyOn(keys, VK_LEFT);
  expectPlaceholderOnly(keys);
  EXPECT_EQ(m_harness.imageCount(), before);
}

}  // namespace
