// Message maps: a static table per class binding messages, commands and notifications to member
// handlers, chained to the base class's table so that a derived class's entries are seen first.
#pragma once

#include "MessageMapEntry.h"

#include <windows.h>

// One class's table and the way to its base. The link is a function, not a pointer to the base's
// table, so each table can be built on first use whatever the order of initialisation between
// source files.
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the chain
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Reflected notifications are looked up under their message plus this offset.
#define WM_REFLECT_BASE 0xBC00

// Leaves the class in a protected section, so members declared after it need their own access
// specifier.
#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
  static const AFX_MSGMAP* GetThisMessageMap();                \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens the function and its table, which END_MESSAGE_MAP closes; only entry macros fit between
// them. ThisClass is the name through which the entries reach the class.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                    \
    using ThisClass [[maybe_unused]] = theClass;                                       \
    using TheBaseClass = baseClass;                                                    \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {
// The row with message 0 ends the table, as no length is stored.
#define END_MESSAGE_MAP()                                                              \
      { 0, 0, 0, 0, nullptr }                                                          \
    };                                                                                 \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &messageEntries[0] }; \
    return &messageMap;                                                                \
  }

// Entry macros. Each makes a captureless lambda that calls the member on the map's own class.
#define AFX_THUNK(call)                                                                \
  [](CCmdTarget* afxTarget, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam, \
     [[maybe_unused]] LRESULT* afxResult) { call; }
// The cast is unchecked, so a row may run only on a target that really is a ThisClass or derived
// from it.
#define AFX_TARGET static_cast<ThisClass*>(afxTarget)

// Entry macros bring their own trailing comma, so rows are written without one between them.
#define ON_MESSAGE(message, memberFxn) \
  { (UINT)(message), 0, 0, 0, AFX_THUNK(*afxResult = AFX_TARGET->memberFxn(wParam, lParam)) },
#define ON_WM_CREATE()                                                                    \
  { WM_CREATE, 0, 0, 0,                                                                   \
    AFX_THUNK(*afxResult = AFX_TARGET->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam))) },
// The handler returns nothing, so *afxResult keeps what the caller put there.
#define ON_WM_SYSCOMMAND() \
  { WM_SYSCOMMAND, 0, 0, 0, AFX_THUNK(AFX_TARGET->OnSysCommand(static_cast<UINT>(wParam), lParam)) },
#define ON_WM_PAINT() { WM_PAINT, 0, 0, 0, AFX_THUNK(AFX_TARGET->OnPaint()) },
#define ON_WM_QUERYDRAGICON() \
  { WM_QUERYDRAGICON, 0, 0, 0, AFX_THUNK(*afxResult = reinterpret_cast<LRESULT>(AFX_TARGET->OnQueryDragIcon())) },

// First and last id are the same, so the row covers a single command. The code is 0, which is also
// BN_CLICKED: ON_COMMAND(5, f) and ON_BN_CLICKED(5, f) make equal rows.
#define ON_COMMAND(id, memberFxn) \
  { WM_COMMAND, 0, (UINT)(id), (UINT)(id), AFX_THUNK(AFX_TARGET->memberFxn()) },
#define ON_CONTROL(code, id, memberFxn) \
  { WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), AFX_THUNK(AFX_TARGET->memberFxn()) },
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// The handler receives the result pointer and stores its answer there itself.
#define ON_NOTIFY(code, id, memberFxn)                                                    \
  { WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                      \
    AFX_THUNK(AFX_TARGET->memberFxn(reinterpret_cast<NMHDR*>(lParam), afxResult)) },
// The offset keeps these rows apart from ordinary notifications: 0xBC00 + 0x4E gives 0xBC4E. The
// ids stay 0 because the control handles its own notification and has no need to tell senders
// apart.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                \
  { WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0,                                      \
    AFX_THUNK(AFX_TARGET->memberFxn(reinterpret_cast<NMHDR*>(lParam), afxResult)) },
