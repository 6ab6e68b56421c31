/*
 * Makes solid brushes and hands them out as GDI handles.
 */
#include "gdi32/Brush.h"

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>((new winapi::Brush(color))->handle()); }
