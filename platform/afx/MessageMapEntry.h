// One row of a message map: which message, code and ids it answers, and the handler it calls.
#pragma once

#include <windows.h>

class CCmdTarget;

// Calls one handler; it stores the handler's result, if it has one, in *result.
typedef void (*AFX_PMSG_THUNK)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // 0 ends a table
  UINT nCode;     // notification code, for WM_COMMAND and WM_NOTIFY entries
  UINT nID;       // first and last control or command id, for WM_COMMAND and WM_NOTIFY entries
  UINT nLastID;
  AFX_PMSG_THUNK pfnThunk;
};
