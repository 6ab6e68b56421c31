// The tree-control, image-list and drawing wrappers over the real services.
#include <afxcmn.h>
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kDialog = 200;
constexpr int kTree = 305;

// Gives each test a fresh dialog whose tree control is driven through m_tree. The dialog must be
// created first, since SubclassDlgItem looks the control up in its window. If either step fails,
// the test body does not run.
class TreeCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_dialog.Create(kDialog));
    ASSERT_TRUE(m_tree.SubclassDlgItem(kTree, &m_dialog));
  }

  // Declared before m_tree so that it is destroyed after it: the wrapper lets go of the control
  // before the dialog object goes.
  CDialog m_dialog{kDialog};
  CTreeCtrl m_tree;
};

TEST_F(TreeCtrlTest, InsertsAndReadsItemsWithTheirImages) {
  // The mask says which arguments count. Here the label and both image indexes do, while the three
  // zeros for state, state mask and item data are ignored.
  const HTREEITEM root = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, "Drives", 3, 4, 0, 0, 0,
                                           TVI_ROOT, TVI_LAST);
  ASSERT_NE(root, nullptr);
  // 0xff and 0xfe never occur in UTF-8, so this label comes back intact only if no step on the way
  // converts it as UTF-8.
  const HTREEITEM first = m_tree.InsertItem("\xff\xfe not UTF-8", root);
  const HTREEITEM second = m_tree.InsertItem("second", 7, 8, root);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  int image = -1;
  int selectedImage = -1;
  EXPECT_TRUE(m_tree.GetItemImage(root, image, selectedImage));
  EXPECT_EQ(image, 3);
  EXPECT_EQ(selectedImage, 4);
  EXPECT_TRUE(m_tree.GetItemImage(second, image, selectedImage));
  EXPECT_EQ(image, 7);
  EXPECT_EQ(selectedImage, 8);
  // The mask leaves out TVIF_TEXT, so the null text is not looked at and only the images change,
  // from 7 and 8 to 1 and 2.
  EXPECT_TRUE(m_tree.SetItem(second, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, 1, 2, 0, 0, 0));
  EXPECT_TRUE(m_tree.GetItemImage(second, image, selectedImage));
  EXPECT_EQ(image, 1);
  EXPECT_EQ(selectedImage, 2);

  EXPECT_EQ(m_tree.GetItemText(root), "Drives");
  EXPECT_EQ(std::string(m_tree.GetItemText(first)), "\xff\xfe not UTF-8");
  EXPECT_TRUE(m_tree.SetItemText(second, "renamed"));
  EXPECT_EQ(m_tree.GetItemText(second), "renamed");
  EXPECT_EQ(m_tree.GetCount(), 3u);
}

// Builds root with the children a and b, and a1 under a, so each direction of navigation has both
// a hit and an end to find.
TEST_F(TreeCtrlTest, NavigatesAndDeletes) {
  const HTREEITEM root = m_tree.InsertItem("root");
  const HTREEITEM a = m_tree.InsertItem("a", root);
  const HTREEITEM b = m_tree.InsertItem("b", root);
  const HTREEITEM aChild = m_tree.InsertItem("a1", a);

  EXPECT_EQ(m_tree.GetRootItem(), root);
  EXPECT_EQ(m_tree.GetChildItem(root), a);
  EXPECT_EQ(m_tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(m_tree.GetNextSiblingItem(b), nullptr);
  EXPECT_EQ(m_tree.GetPrevSiblingItem(b), a);
  EXPECT_EQ(m_tree.GetParentItem(aChild), a);
  EXPECT_TRUE(m_tree.ItemHasChildren(a));
  EXPECT_FALSE(m_tree.ItemHasChildren(b));

  EXPECT_TRUE(m_tree.SelectItem(b));
  EXPECT_EQ(m_tree.GetSelectedItem(), b);
  EXPECT_TRUE(m_tree.Expand(root, TVE_EXPAND));
  EXPECT_NE(m_tree.GetItemState(root, TVIS_EXPANDED), 0u);

  // Deleting an item takes its subtree along: a and a1 go, which leaves root and b of the four
  // items.
  EXPECT_TRUE(m_tree.DeleteItem(a));
  EXPECT_EQ(m_tree.GetChildItem(root), b);
  EXPECT_EQ(m_tree.GetCount(), 2u);
  EXPECT_TRUE(m_tree.DeleteAllItems());
  EXPECT_EQ(m_tree.GetCount(), 0u);
  EXPECT_EQ(m_tree.GetRootItem(), nullptr);
}

TEST_F(TreeCtrlTest, UsesTheImageListItIsGiven) {
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4));
  // SetImageList returns the list that was set before: null here, and &images when it is taken
  // away again below. Both calls must give back the caller's own object, not another wrapper of
  // the same handle.
  EXPECT_EQ(m_tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
  EXPECT_EQ(m_tree.GetImageList(TVSIL_NORMAL), &images);
  EXPECT_EQ(::SendMessage(m_tree.m_hWnd, TVM_GETIMAGELIST, TVSIL_NORMAL, 0),
            reinterpret_cast<LRESULT>(images.GetSafeHandle()));
  // Takes the list out of the control before images is destroyed at the end of the test; a tree
  // view does not own its normal image list.
  EXPECT_EQ(m_tree.SetImageList(nullptr, TVSIL_NORMAL), &images);
}

TEST(DrawingTest, MemoryContextPaintsABitmapThatImageListsCut) {
  // As the program's entry does before anything else.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  ASSERT_TRUE(::InitCommonControlsEx(&controls));
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  CBitmap blank;
  // Without initial bits the pixels are undefined until FillSolidRect below paints them.
  ASSERT_TRUE(blank.CreateBitmap(32, 16, 1, 32, nullptr));
  CBitmap* previous = memory.SelectObject(&blank);
  const COLORREF colour = RGB(10, 20, 30);
  memory.FillSolidRect(0, 0, 32, 16, colour);
  EXPECT_EQ(::GetPixel(memory, 0, 0), colour);
  EXPECT_EQ(::GetPixel(memory, 31, 15), colour);
  // Right and bottom are exclusive, so this covers x 30 to 31 and y 14 to 15: the pixel at 31,15
  // turns black and the one at 29,13 keeps its colour.
  const RECT corner{30, 14, 32, 16};
  memory.FillSolidRect(&corner, RGB(0, 0, 0));
  EXPECT_EQ(::GetPixel(memory, 31, 15), RGB(0, 0, 0));
  EXPECT_EQ(::GetPixel(memory, 29, 13), colour);
  // The bitmap must leave the context before the image list reads it and before it can be deleted.
  memory.SelectObject(previous);
  EXPECT_TRUE(memory.DeleteDC());

  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
  images.SetBkColor(colour);
  EXPECT_EQ(images.GetBkColor(), colour);
  // A strip 32 pixels wide is cut into two images of 16. Add returns the index of the first, 0,
  // and pixels of the given colour become transparent.
  EXPECT_EQ(images.Add(&blank, colour), 0);
  EXPECT_EQ(images.GetImageCount(), 2);
  EXPECT_TRUE(images.Remove(0));
  EXPECT_EQ(images.GetImageCount(), 1);
  // The image list holds its own copy of the pixels, so the source bitmap can go while the list
  // lives on.
  EXPECT_TRUE(blank.DeleteObject());
  EXPECT_EQ(blank.GetSafeHandle(), nullptr);
}

}  // namespace
