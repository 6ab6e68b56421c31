/*
 * Shows the busy cursor on construction and puts back the one it replaced on destruction.
 */
#include "WaitCursor.h"

CWaitCursor::CWaitCursor() : m_previous(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { ::SetCursor(m_previous); }
