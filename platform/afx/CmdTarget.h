// The base of every class that takes messages and commands through a message map.
#pragma once

#include "MessageMap.h"

#include <windows.h>

class CCmdTarget {
public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget();

  // Runs the WM_COMMAND entry for this command id and notification code; FALSE when no map names it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The first entry, derived class first, for a message; code and id count for WM_COMMAND and
  // WM_NOTIFY entries (and their reflected forms, where only the code counts).
  const AFX_MSGMAP_ENTRY* findMessageEntry(UINT message, UINT code, UINT id) const;
  // Runs the entry's handler if there is one; FALSE when there is none.
  BOOL dispatchEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);
};
