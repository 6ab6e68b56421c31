// The library's exceptions: thrown as pointers to heap objects, deleted by whoever handles them.
#pragma once

#include <windows.h>

class CException {
public:
  CException() = default;
  CException(const CException&) = delete;
  CException& operator=(const CException&) = delete;
  virtual ~CException();

  // The message for the user; FALSE when there is none.
  virtual BOOL GetErrorMessage(char* buffer, UINT maxBytes, UINT* helpContext = nullptr);
  // Shows the message in a message box; returns the box's result.
  virtual int ReportError(UINT type = MB_OK, UINT messageId = 0);
  void Delete() { delete this; }
};
