/*
 * Creates the bitmaps behind HBITMAP handles, always as 32-bit images, and copies the caller's
 * initial pixels in when they have 24 or 32 bits each.
 */
#include "gdi32/Bitmap.h"

namespace winapi {
namespace {

// Rows of CreateBitmap's initial bits are padded to a multiple of two bytes.
void copyBits(QImage& image, UINT bitsPerPixel, const BYTE* bits) {
  const int bytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  // Rounds the row up to an even byte count: 3 pixels of 24 bits take 9 bytes, so the stride is (9
  // + 1) / 2 * 2 = 10.
  const int stride = (image.width() * bytesPerPixel + 1) / 2 * 2;
  for (int y = 0; y < image.height(); ++y) {
    const BYTE* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < image.width(); ++x) {
      const BYTE* pixel = row + x * bytesPerPixel;  // blue, green, red
      image.setPixel(x, y, qRgb(pixel[2], pixel[1], pixel[0]));
    }
  }
}

}  // namespace
}  // namespace winapi

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  return dc ? CreateBitmap(width, height, 1, 32, nullptr) : nullptr;
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1) return nullptr;
  auto* bitmap = new winapi::Bitmap(width, height);
  // Without initial bits the image keeps the black its constructor filled in.
  if (bits && (bitsPerPixel == 24 || bitsPerPixel == 32))
    winapi::copyBits(bitmap->image(), bitsPerPixel, static_cast<const BYTE*>(bits));
  return static_cast<HBITMAP>(bitmap->handle());
}
