// The class library's common controls: the tree view and image lists.
#pragma once

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include "ImageList.h"
#include "TreeCtrl.h"
