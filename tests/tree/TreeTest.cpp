#include "TreeTest.h"

#include <shellapi.h>

#include <filesystem>

#include "ImageListTesting.h"
#include "TestFiles.h"
#include "TreeTestEnvironment.h"

namespace {

constexpr int kBlankBitmapWidth = 32;

std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

std::uint64_t serialOf(HICON icon) {
  const std::uint64_t serial = velmoraIconSerial(icon);
  if (icon != nullptr) DestroyIcon(icon);
  return serial;
}

}  // namespace

int blankImageCount() { return kBlankBitmapWidth / GetSystemMetrics(SM_CXSMICON); }

int rootImageCount() { return blankImageCount() + 2; }

std::pair<std::uint64_t, std::uint64_t> shellIconSerials(const std::string& path) {
  SHFILEINFO info{};
  SHGetFileInfo(path.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON);
  SHFILEINFO openInfo{};
  SHGetFileInfo(path.c_str(), 0, &openInfo, sizeof(openInfo), SHGFI_ICON | SHGFI_OPENICON | SHGFI_SMALLICON);
  return {serialOf(info.hIcon), serialOf(openInfo.hIcon)};
}

TreeTest::TreeTest()
    : m_harness(m_tree), m_folder(testDesktopPath() + "/" + currentTestName()), m_folderName(currentTestName()) {
  std::filesystem::create_directories(m_folder);
}

TreeTest::~TreeTest() {
  std::error_code ignored;
  std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(m_folder, ignored);
}

std::string TreeTest::makeFolder(const std::string& relative) const {
  const std::string path = m_folder + "/" + relative;
  std::filesystem::create_directories(path);
  return path;
}

std::string TreeTest::makeFile(const std::string& relative) const {
  const std::string path = m_folder + "/" + relative;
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
  HTREEITEM item = m_harness.open(m_harness.desktop(), {m_folderName});
  for (const std::string& label : path) {
    if (item == nullptr) return nullptr;
    item = m_harness.open(item, {label});
  }
  return item;
}
