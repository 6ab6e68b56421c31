// Image lists and the memory drawing that makes their blank image.
#include "IconLook.h"
#include "UnderWine.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kWindow = RGB(250, 240, 230);
constexpr COLORREF kRed = RGB(255, 0, 0);
// A memory context takes only bitmaps of the screen's format, 32 bits per pixel under Wine.
constexpr UINT kBitsPerPixel = 32;

// The folder tree's blank image: a 32-pixel square filled in the window colour except its last
// row and column, which stay black.
HBITMAP makeBlankBitmap() {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(32, 32, 1, kBitsPerPixel, nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT rect{0, 0, 31, 31};
  SetBkColor(dc, kWindow);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return bitmap;
}

std::vector<IconLook> looksOf(HIMAGELIST list) {
  std::vector<IconLook> looks;
  for (int i = 0; i < ImageList_GetImageCount(list); ++i) looks.push_back(imageLook(list, i));
  return looks;
}

// A strip of images side by side, each filled with its own colour.
HBITMAP makeStrip(std::initializer_list<COLORREF> colours) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(16 * static_cast<int>(colours.size()), 16, 1, kBitsPerPixel, nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  int left = 0;
  for (COLORREF colour : colours) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT image{left, 0, left + 16, 16};
    FillRect(dc, &image, brush);
    DeleteObject(brush);
    left += 16;
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return bitmap;
}

class ImageListTest : public testing::Test {
protected:
  void SetUp() override {
    m_list = ImageList_Create(16, 16, ILC_COLOR24, 50, 50);
    m_icon = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 34);
    ASSERT_NE(m_icon, nullptr);
  }
  void TearDown() override {
    DestroyIcon(m_icon);
    ImageList_Destroy(m_list);
  }

  HIMAGELIST m_list = nullptr;
  HICON m_icon = nullptr;
};

TEST(MemoryContext, FillsTheSelectedBitmapAndLeavesTheRestBlack) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(32, 32, 1, kBitsPerPixel, nullptr);
  HGDIOBJ stock = SelectObject(dc, bitmap);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));

  RECT rect{0, 0, 31, 31};
  SetBkColor(dc, kWindow);
  EXPECT_TRUE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr));
  EXPECT_EQ(GetPixel(dc, 0, 0), kWindow);
  EXPECT_EQ(GetPixel(dc, 30, 30), kWindow);
  EXPECT_EQ(GetPixel(dc, 31, 30), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 30, 31), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 32, 0), CLR_INVALID);

  HBRUSH brush = CreateSolidBrush(kRed);
  RECT corner{28, 28, 32, 32};
  EXPECT_EQ(FillRect(dc, &corner, brush), 1);
  EXPECT_EQ(GetPixel(dc, 31, 31), kRed);

#ifndef _WIN32  // ours refuse to delete a selected bitmap; Windows only asks callers not to
  EXPECT_FALSE(DeleteObject(bitmap));
#endif
  EXPECT_EQ(SelectObject(dc, stock), static_cast<HGDIOBJ>(bitmap));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

// The pixels of a white 48x16 bitmap after drawing `count` bytes of the text at its left edge.
std::vector<COLORREF> pixelsOfText(const char* text, UINT count) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(48, 16, 1, kBitsPerPixel, nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT all{0, 0, 48, 16};
  SetBkColor(dc, RGB(255, 255, 255));
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  ExtTextOutA(dc, 0, 0, 0, nullptr, text, count, nullptr);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) pixels.push_back(GetPixel(dc, x, y));
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// The count, not a terminating zero, ends the text: the caller's buffer may go on.
TEST(MemoryContext, TextDrawsExactlyTheCountedBytes) {
  // On Linux the first text of a process can come out a pixel higher, before Qt's font settles.
  pixelsOfText("W", 1);
  const std::vector<COLORREF> one = pixelsOfText("W", 1);
  EXPECT_EQ(pixelsOfText("WWWW", 1), one);
  EXPECT_NE(pixelsOfText("WWWW", 4), one);
  EXPECT_NE(one, pixelsOfText("", 0));
}

TEST_F(ImageListTest, BlankBitmapOfTwiceTheWidthGivesTwoImagesWithATransparentEdge) {
  HBITMAP bitmap = makeBlankBitmap();
  EXPECT_EQ(ImageList_AddMasked(m_list, bitmap, RGB(0, 0, 0)), 0);
  DeleteObject(bitmap);
  ASSERT_EQ(ImageList_GetImageCount(m_list), 2);

  // Drawn over red at twice its size, the second image shows red where its last column was black.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(32, 32, 1, kBitsPerPixel, nullptr);
  HGDIOBJ stock = SelectObject(dc, canvas);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 32, 32};
  FillRect(dc, &all, red);
  HICON second = ImageList_GetIcon(m_list, 1, ILD_NORMAL);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, second));
  EXPECT_EQ(GetPixel(dc, 8, 8), kWindow);
  const COLORREF edge = GetPixel(dc, 31, 8);

  DestroyIcon(second);
  SelectObject(dc, stock);
  DeleteObject(canvas);
  DeleteObject(red);
  DeleteDC(dc);
  VELMORA_WINE_DIFFERS(edge == RGB(0, 0, 0), "a list made without ILC_MASK keeps no mask, so the black edge stays black");
  EXPECT_EQ(edge, kRed);
}

TEST_F(ImageListTest, AppendingAnIconStoresACopyOfTheSameImage) {
  const int index = ImageList_ReplaceIcon(m_list, -1, m_icon);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(ImageList_ReplaceIcon(m_list, -1, m_icon), 1);
  DestroyIcon(m_icon);  // the list keeps its own copies
  m_icon = nullptr;
  EXPECT_FALSE(imageLook(m_list, 0).empty());
  EXPECT_EQ(imageLook(m_list, 0), imageLook(m_list, 1));
#ifndef _WIN32
  HICON copy = ImageList_GetIcon(m_list, 1, ILD_NORMAL);
  EXPECT_EQ(velmoraIconSerial(copy), velmoraImageListSerial(m_list, 1));
  DestroyIcon(copy);
#endif
}

TEST_F(ImageListTest, InvalidIconsAndIndexesAreRefused) {
  EXPECT_EQ(ImageList_ReplaceIcon(m_list, -1, nullptr), -1);
  EXPECT_EQ(ImageList_ReplaceIcon(nullptr, -1, m_icon), -1);
  EXPECT_EQ(ImageList_GetImageCount(m_list), 0);
  EXPECT_FALSE(ImageList_Remove(m_list, 0));
  EXPECT_EQ(ImageList_GetIcon(m_list, 0, ILD_NORMAL), nullptr);
  EXPECT_TRUE(imageLook(m_list, 5).empty());
  VELMORA_WINE_DIFFERS(ImageList_ReplaceIcon(m_list, 0, m_icon) != -1, "ImageList_ReplaceIcon with an index past the end succeeds");
  EXPECT_EQ(ImageList_ReplaceIcon(m_list, 0, m_icon), -1);  // nothing to replace yet
}

TEST_F(ImageListTest, RemovingAnEntryMovesEveryLaterEntryDownByOne) {
  HBITMAP strip = makeStrip({kRed, kWindow, RGB(0, 0, 255), RGB(0, 128, 0), RGB(255, 255, 0)});
  EXPECT_EQ(ImageList_AddMasked(m_list, strip, RGB(0, 0, 0)), 0);
  DeleteObject(strip);
  EXPECT_EQ(ImageList_ReplaceIcon(m_list, -1, m_icon), 5);
  std::vector<IconLook> expected = looksOf(m_list);
  ASSERT_EQ(expected.size(), 6u);
  for (std::size_t i = 1; i < expected.size(); ++i) ASSERT_NE(expected[i], expected[i - 1]);

  for (int index : {1, 3, 0, 2}) {
    EXPECT_TRUE(ImageList_Remove(m_list, index));
    expected.erase(expected.begin() + index);
    EXPECT_EQ(looksOf(m_list), expected) << "after removing " << index;
  }
  EXPECT_FALSE(ImageList_Remove(m_list, 2));
  EXPECT_TRUE(ImageList_Remove(m_list, -1));
  EXPECT_EQ(ImageList_GetImageCount(m_list), 0);
}

TEST_F(ImageListTest, ReplacingKeepsTheCountAndBackgroundAndSizeAreKept) {
  ImageList_ReplaceIcon(m_list, -1, m_icon);
  HICON other = ExtractIconA(nullptr, "shell32.dll", 15);
  EXPECT_EQ(ImageList_ReplaceIcon(m_list, 0, other), 0);
  EXPECT_EQ(ImageList_GetImageCount(m_list), 1);
  // Beside fresh copies of both icons, the replaced entry looks like the new one.
  EXPECT_EQ(ImageList_ReplaceIcon(m_list, -1, other), 1);
  EXPECT_EQ(ImageList_ReplaceIcon(m_list, -1, m_icon), 2);
  EXPECT_EQ(imageLook(m_list, 0), imageLook(m_list, 1));
  EXPECT_NE(imageLook(m_list, 0), imageLook(m_list, 2));
  DestroyIcon(other);

  EXPECT_EQ(ImageList_SetBkColor(m_list, kWindow), CLR_NONE);
  EXPECT_EQ(ImageList_GetBkColor(m_list), kWindow);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(m_list, &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
}

}  // namespace
