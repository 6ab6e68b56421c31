// A dialog from tree_test.rc holding one tree-view control, with the notifications it sent to
// its dialog procedure, and small helpers over the tree-view messages.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Texts = std::vector<std::string>;

// One tree notification, copied out field by field because the structure it came in is only good
// during the call. The item handles may outlive their items, so compare them rather than query
// them once items were deleted.
struct TreeNotification {
  UINT code;
  UINT action;
  HTREEITEM oldItem;
  HTREEITEM newItem;
  UINT newState;
};

class TreeDialogTest : public testing::Test {
protected:
  static constexpr int kTemplate = 300;
  static constexpr int kTreeId = 1029;

  virtual int dialogTemplate() const { return kTemplate; }

  void SetUp() override {
    // Set before the dialog exists, since dialogProc drops notifications while this is null.
    s_current = this;
    m_dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(dialogTemplate()), nullptr, dialogProc, 0);
    ASSERT_NE(m_dialog, nullptr);
    m_tree = GetDlgItem(m_dialog, kTreeId);
    ASSERT_NE(m_tree, nullptr);
  }
  void TearDown() override {
    // Destroyed while s_current is still set, so a notification sent on the way out is still
    // recorded and passed to m_onNotify. The test body has returned by then: a callback left set
    // must not use its locals.
    DestroyWindow(m_dialog);
    s_current = nullptr;
  }

  HTREEITEM insert(HTREEITEM parent, const std::string& text, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text.c_str());
    return reinterpret_cast<HTREEITEM>(SendMessageA(m_tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  HTREEITEM next(HTREEITEM item, UINT relation) const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(m_tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  std::string text(HTREEITEM item) const {
    char buffer[MAX_PATH] = "";
    TVITEMA query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = buffer;
    // Longer labels come back cut to 259 characters and the closing zero.
    query.cchTextMax = sizeof buffer;
    return SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query)) ? buffer : "<none>";
  }
  UINT state(HTREEITEM item) const {
    TVITEMA query{};
    query.mask = TVIF_STATE;
    query.hItem = item;
    query.stateMask = 0xffff;
    // The result is not checked: if the query fails, the zeroed structure gives 0, the same as an
    // item with no state set.
    SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
    return query.state;
  }
  // The labels of an item's children, in order.
  std::vector<std::string> childTexts(HTREEITEM parent) const {
    std::vector<std::string> texts;
    // Steps from sibling to sibling, so grandchildren are not listed.
    for (HTREEITEM child = next(parent, TVGN_CHILD); child; child = next(child, TVGN_NEXT)) texts.push_back(text(child));
    return texts;
  }
  HTREEITEM caret() const { return next(nullptr, TVGN_CARET); }
  bool select(HTREEITEM item) { return SendMessageA(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0; }
  void expand(HTREEITEM item, UINT code) { SendMessageA(m_tree, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)); }
  bool remove(HTREEITEM item) { return SendMessageA(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0; }
  int count() const { return static_cast<int>(SendMessageA(m_tree, TVM_GETCOUNT, 0, 0)); }

  HWND m_dialog = nullptr;
  HWND m_tree = nullptr;
  std::vector<TreeNotification> m_notifications;
  // Runs inside the dialog procedure for every tree notification, after it was recorded.
  std::function<void(const NMTREEVIEWA&)> m_onNotify;

private:
  // Returns FALSE for every notification, so a test can watch a selection or expansion but not
  // veto it.
  static INT_PTR CALLBACK dialogProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_NOTIFY || !s_current) return FALSE;
    // Each WM_NOTIFY starts with an NMHDR, so the code can be read at once; the other fields mean
    // something only after the check below.
    const auto& notification = *reinterpret_cast<const NMTREEVIEWA*>(lParam);
    if (!isSelectionOrExpansion(notification.hdr.code)) return FALSE;  // such as Windows' NM_ ones
    s_current->m_notifications.push_back({notification.hdr.code, notification.action, notification.itemOld.hItem,
                                          notification.itemNew.hItem, notification.itemNew.state});
    if (s_current->m_onNotify) s_current->m_onNotify(notification);
    return FALSE;
  }

  // Only the ANSI codes match; the wide variants have other numbers and would go unrecorded.
  static bool isSelectionOrExpansion(UINT code) {
    return code == TVN_SELCHANGINGA || code == TVN_SELCHANGEDA || code == TVN_ITEMEXPANDINGA ||
           code == TVN_ITEMEXPANDEDA;
  }

  // The dialog procedure is a plain callback without a fixture pointer, so it finds the running
  // test here; one at a time.
  static inline TreeDialogTest* s_current = nullptr;
};
