/*
 * Finds and runs the handler for a message by walking tables that are chained from the derived
 * class to its bases. The virtual GetMessageMap picks the starting table, and the first matching
 * entry wins, so a derived class overrides its base. Commands enter through OnCmdMsg and share the
 * same lookup.
 */
#include "CmdTarget.h"

namespace {

bool isCodeAndIdEntry(UINT message) {
  return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
         message == WM_REFLECT_BASE + WM_NOTIFY;
}

bool isReflected(UINT message) { return message >= WM_REFLECT_BASE; }

bool entryMatches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id) {
  if (entry.nMessage != message) return false;
  if (!isCodeAndIdEntry(message)) return true;
  if (entry.nCode != code) return false;
  // A reflected entry matches on the code alone. Otherwise the id must lie in the inclusive range:
  // 100 to 110 takes 105.
  return isReflected(message) || (entry.nID <= id && id <= entry.nLastID);
}

// An entry with message 0 ends a table, so the root table is empty, and its null base pointer ends
// the chain.
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr}};
const AFX_MSGMAP kRootMap = {nullptr, &kNoEntries[0]};

}  // namespace

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kRootMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::findMessageEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nMessage != 0; ++entry) {
      if (entryMatches(*entry, message, code, id)) return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::dispatchEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  const AFX_MSGMAP_ENTRY* entry = findMessageEntry(message, code, id);
  if (!entry) return FALSE;
  LRESULT ignored = 0;
  // Handlers get a place for their result even when the caller passes none.
  entry->pfnThunk(this, wParam, lParam, result ? result : &ignored);
  return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
  // The zero lParam means that no control window accompanies the command.
  return dispatchEntry(WM_COMMAND, static_cast<UINT>(nCode), nID, MAKEWPARAM(nID, nCode), 0, nullptr);
}
