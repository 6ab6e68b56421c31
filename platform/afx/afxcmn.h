// The class library's common controls: the tree view and image lists.
#pragma once

#include <commctrl.h>

#include "ImageList.h"
#include "TreeCtrl.h"
