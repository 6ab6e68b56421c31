// Random expand and collapse sequences over generated folders: after every collapse the control's
// items and image list must equal what removing the icons one at a time would have left.
#include <random>

#include "ReferenceCollapse.h"
#include "TreeTest.h"

namespace {

constexpr const char* kExtensions[] = {".avi", ".mkv", ".txt", ".png", ".mp3", ".MOV", "", ".tar.gz"};
constexpr int kMaxDepth = 3;
constexpr int kStepsPerRun = 40;

class CollapseDifferentialTest : public TreeTest, public ::testing::WithParamInterface<unsigned> {
protected:
  CollapseDifferentialTest() : m_random(GetParam()) {}

  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

  void generateFolder(const std::string& relative, int depth) {
    makeFolder(relative);
    const int folders = depth < kMaxDepth ? pick(4) : 0;
    for (int i = 0; i < folders; ++i) generateFolder(relative + "/dir" + std::to_string(i), depth + 1);
    const int files = pick(5);
    for (int i = 0; i < files; ++i) {
      makeFile(relative + "/file" + std::to_string(i) + kExtensions[pick(std::size(kExtensions))]);
    }
  }

  // Items that can expand or collapse: the desktop root and every folder item below it.
  void collectFolders(HTREEITEM item, std::vector<HTREEITEM>& folders) {
    folders.push_back(item);
    for (HTREEITEM child : m_harness.children(item)) {
      if (m_tree.GetChildItem(child) != nullptr && !m_harness.label(child).empty()) collectFolders(child, folders);
    }
  }

  bool isExpanded(HTREEITEM item) { return (m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }

  // Items a caller may add with indexes of its own choosing: those of a name the shell cannot
  // describe, one index for both, an open icon below the normal one, or a sibling's two indexes.
  void addUnusualItem(HTREEITEM folderItem) {
#ifdef _WIN32
    // -1 makes Windows ask the parent window for the image (I_IMAGECALLBACK); no window here answers.
    const int index = pick(m_harness.imageCount());
#else
    const int index = pick(m_harness.imageCount() + 1) - 1;
#endif
    const std::vector<HTREEITEM> siblings = m_harness.children(folderItem);
    switch (pick(4)) {
      case 0:
        m_tree.InsertPathItem(nativePath("missing").c_str(), folderItem, false, -1, -1);
        break;
      case 1:
        m_tree.InsertTextItem("shared", folderItem, false, index, index);
        break;
      case 2:
        m_tree.InsertTextItem("swapped", folderItem, false, index + 1, index);
        break;
      default: {
        const auto [normal, selected] = m_harness.images(siblings[static_cast<std::size_t>(pick(static_cast<int>(siblings.size())))]);
        m_tree.InsertTextItem("copy", folderItem, false, normal, selected);
      }
    }
  }

  void step() {
    std::vector<HTREEITEM> folders;
    collectFolders(m_harness.desktop(), folders);
    HTREEITEM item = folders[static_cast<std::size_t>(pick(static_cast<int>(folders.size())))];
    if (!isExpanded(item)) {
      m_harness.expand(item);
      if (pick(2) == 0) addUnusualItem(item);
      return;
    }
    TreeModel expected = snapshotTree(m_tree, m_harness.imageList());
    collapseOneAtATime(expected, positionInTree(m_tree, item));
    m_harness.collapse(item);
    ASSERT_EQ(snapshotTree(m_tree, m_harness.imageList()), expected) << "collapsing " << m_harness.label(item);
    ++m_collapses;
  }

  std::mt19937 m_random;
  int m_collapses = 0;
};

TEST_P(CollapseDifferentialTest, OnePassCollapseMatchesOneIconAtATime) {
  generateFolder("tree", 0);
  for (int i = 0; i < kStepsPerRun && !HasFatalFailure(); ++i) step();
  EXPECT_GT(m_collapses, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CollapseDifferentialTest, ::testing::Range(1u, 13u));

}  // namespace
