// gdi32: device contexts, bitmaps and brushes.
#pragma once

#include <windef.h>

#define ETO_OPAQUE 0x0002
// RGB leaves the top byte zero, so no colour it makes can equal this value.
#define CLR_INVALID 0xFFFFFFFF

HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
// The return type is untyped, so keeping a previous bitmap as an HBITMAP takes a cast.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                        const INT* dx);
// Only test programs make brushes or read pixels back (velmora_winapi_testing).
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);

// A plain text macro: it renames every ExtTextOut token after this point, including a class member
// of that name.
#define ExtTextOut ExtTextOutA
#define GetTextExtentPoint32 GetTextExtentPoint32A
