/*
 * Gives each test a tree in a window and a desktop folder named after the test, and works out the
 * icons that tree should show. The constructor makes the folder before any expansion, so the
 * desktop root lists it when openItem first expands that root. Files made later appear once their
 * folder is expanded again.
 */
#include "TreeTest.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <filesystem>

#include "TestFiles.h"
#include "TreeTestEnvironment.h"

namespace {

constexpr int kBlankBitmapWidth = 32;

// Parameterised tests have '/' in their names, which would nest folders: "Sizes/Tree.Opens/0"
// becomes "Sizes_Tree.Opens_0". It needs a running test, as the info is null otherwise.
std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

}  // namespace

IconLook takeIconLook(HICON icon, HIMAGELIST like) {
  if (icon == nullptr) return {};
#ifdef _WIN32
  // The icon goes into a duplicate, so the list under test keeps its count and indexes.
  HIMAGELIST copy = ImageList_Duplicate(like);
  IconLook look = imageLook(copy, ImageList_ReplaceIcon(copy, -1, icon));
  ImageList_Destroy(copy);
#else
  (void)like;
  IconLook look = iconLook(icon);
#endif
  DestroyIcon(icon);
  return look;
}

// With 16-pixel small icons this is 32 / 16 = 2: blanks at 0 and 1, then the desktop icon at 2 and
// the drives icon at 3, so rootImageCount gives 4.
int blankImageCount() { return kBlankBitmapWidth / GetSystemMetrics(SM_CXSMICON); }

int rootImageCount() { return blankImageCount() + 2; }

std::pair<IconLook, IconLook> shellIconLooks(const std::string& path, HIMAGELIST like, DWORD listedAttributes) {
  const UINT flags = SHGFI_ICON | SHGFI_SMALLICON | (listedAttributes != 0 ? SHGFI_USEFILEATTRIBUTES : 0);
  // Zeroed, so a path for which the shell fills in no icon gives an empty look.
  SHFILEINFO info{};
  SHGetFileInfo(path.c_str(), listedAttributes, &info, sizeof(info), flags);
  SHFILEINFO openInfo{};
  SHGetFileInfo(path.c_str(), listedAttributes, &openInfo, sizeof(openInfo), flags | SHGFI_OPENICON);
  return {takeIconLook(info.hIcon, like), takeIconLook(openInfo.hIcon, like)};
}

TreeTest::TreeTest()
    : m_harness(m_tree), m_folder(testDesktopPath() + velmora::test::kSeparator + currentTestName()), m_folderName(currentTestName()) {
  std::filesystem::create_directories(m_folder);
}

TreeTest::~TreeTest() {
  // A test may have taken away access to its folder, so the permissions are restored before the
  // removal. Errors are dropped because a destructor must not throw.
  std::error_code ignored;
  std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(m_folder, ignored);
}

std::string TreeTest::nativePath(const std::string& relative) const {
  std::string path = m_folder + velmora::test::kSeparator + relative;
  std::replace(path.begin(), path.end(), '/', velmora::test::kSeparator);
  return path;
}

std::string TreeTest::makeFolder(const std::string& relative) const {
  const std::string path = nativePath(relative);
  std::filesystem::create_directories(path);
  return path;
}

std::string TreeTest::makeFile(const std::string& relative) const {
  const std::string path = nativePath(relative);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  velmora::test::writeFile(path, "");
  return path;
}

HTREEITEM TreeTest::openFolder() {
  HTREEITEM item = openItem({});
  if (item != nullptr) m_harness.expand(item);
  return item;
}

HTREEITEM TreeTest::openItem(const std::vector<std::string>& path) {
  // This expands the desktop root again on each call, which replaces its items: handles from an
  // earlier openItem or openFolder are no longer valid.
  HTREEITEM item = m_harness.open(m_harness.desktop(), {m_folderName});
  for (const std::string& label : path) {
    if (item == nullptr) return nullptr;
    item = m_harness.open(item, {label});
  }
  return item;
}
