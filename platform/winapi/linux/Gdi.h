// Device contexts on Linux. A memory context draws into the bitmap selected into it; a paint
// context draws onto a widget during its paint event.
#pragma once

#include <windows.h>

class QPainter;

namespace winapi {

// A context over a painter that the caller keeps alive until releasePaintContext.
HDC makePaintContext(QPainter& painter);
void releasePaintContext(HDC dc);

}  // namespace winapi
