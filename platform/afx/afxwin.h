// The class library's core: strings, windows, dialogs, data exchange, files, drawing, the
// application object.
#pragma once

#include <windows.h>

#include "Bitmap.h"
#include "CString.h"
#include "CmdTarget.h"
#include "ComboBox.h"
#include "DC.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "Exception.h"
#include "File.h"
#include "FileException.h"
#include "FileFind.h"
#include "FileStatus.h"
#include "Menu.h"
#include "PaintDC.h"
#include "PathRules.h"
#include "UserException.h"
#include "WaitCursor.h"
#include "WinApp.h"
#include "Wnd.h"
