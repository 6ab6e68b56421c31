/*
 * Gives exceptions without a message of their own a default: GetErrorMessage reports none, so
 * ReportError turns to the string resource for messageId, then to a fixed sentence.
 */
#include "Exception.h"

#include "CString.h"
#include "WinApp.h"

CException::~CException() = default;

BOOL CException::GetErrorMessage(char* buffer, UINT maxBytes, UINT* helpContext) {
  if (helpContext) *helpContext = 0;
  if (buffer && maxBytes > 0) buffer[0] = '\0';
  return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) {
  char message[512];
  if (GetErrorMessage(message, sizeof message)) return AfxMessageBox(message, type);
  CString fallback;
  if (messageId == 0 || !fallback.LoadString(messageId)) fallback = "An unsupported operation was attempted.";
  return AfxMessageBox(fallback, type);
}
