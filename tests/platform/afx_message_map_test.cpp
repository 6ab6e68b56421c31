// Message maps driven through the library's dialog dispatch with made-up handles: the lookup
// itself needs no window of the system.
#include <afxcmn.h>
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers append one entry for each call, so a comparison shows which class's handler ran, in
// what order, and with which arguments where the entry carries them. The vector outlives a single
// test and has to be cleared before each expectation.
std::vector<std::string> g_calls;

HWND fakeHandle(std::uintptr_t value) { return reinterpret_cast<HWND>(value); }
// The three values must differ, because the handle is the key by which an object is found. The
// third is never attached in these tests and stands for a control without an object.
const HWND kParentHandle = fakeHandle(0x1000);
const HWND kTreeHandle = fakeHandle(0x2000);
const HWND kUnattachedHandle = fakeHandle(0x3000);

constexpr UINT kCustomMessage = WM_APP + 1;
constexpr UINT kAboutCommand = 0x10;
constexpr int kTreeId = 200;

class CBaseWindow : public CWnd {
private:
  void OnHundred() { g_calls.push_back("base:100"); }
  void OnClicked101() { g_calls.push_back("base:clicked101"); }
  // The id read through the header goes into the entry, so "base:selchanged200" also shows that
  // the dispatcher passed on the caller's structure.
  void OnSelChanged(NMHDR* header, LRESULT* result) {
    g_calls.push_back("base:selchanged" + std::to_string(header->idFrom));
    *result = 0;
  }
  void OnExpanded(NMHDR*, LRESULT*) { g_calls.push_back("base:expanded"); }
  // Adding both parameters shows that neither was lost: 2 and 3 give "base:custom5". The 7 does
  // not come back from the dispatch, which the test expects to return TRUE for a handled message.
  LRESULT OnCustom(WPARAM wParam, LPARAM lParam) {
    g_calls.push_back("base:custom" + std::to_string(wParam + static_cast<WPARAM>(lParam)));
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWindow, CWnd)
  ON_COMMAND(100, OnHundred)
  ON_BN_CLICKED(101, OnClicked101)
  ON_NOTIFY(TVN_SELCHANGED, kTreeId, OnSelChanged)
  ON_NOTIFY(TVN_ITEMEXPANDED, kTreeId, OnExpanded)
  ON_MESSAGE(kCustomMessage, OnCustom)
END_MESSAGE_MAP()

class CDerivedWindow : public CBaseWindow {
protected:
  void OnDerivedHundred() { g_calls.push_back("derived:100"); }
  // An id other than 0x10 is recorded and then handed to the base class. So 0x10 gives
  // "derived:syscommand16" with TRUE, while SC_CLOSE, 0xF060, gives "derived:syscommand61536" with
  // FALSE.
  void OnSysCommand(UINT nID, LPARAM lParam) {
    g_calls.push_back("derived:syscommand" + std::to_string(nID));
    if (nID != kAboutCommand) CBaseWindow::OnSysCommand(nID, lParam);
  }
  HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(0x4242); }
  DECLARE_MESSAGE_MAP()
};

// Command 100 has an entry here and in the base map, and this map is searched first, so just the
// derived handler runs. Command 101 has none here and is found in the base map.
BEGIN_MESSAGE_MAP(CDerivedWindow, CBaseWindow)
  ON_COMMAND(100, OnDerivedHundred)
  ON_WM_SYSCOMMAND()
  ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

class CReflectingTree : public CTreeCtrl {
private:
  void OnItemExpanded(NMHDR*, LRESULT*) { g_calls.push_back("tree:expanded"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
  // Attaching ties each handle to its object, which is how a dispatch that gets a bare handle
  // finds the map to search.
  void SetUp() override {
    g_calls.clear();
    ASSERT_TRUE(m_window.Attach(kParentHandle));
    ASSERT_TRUE(m_tree.Attach(kTreeHandle));
  }
  // Each test attaches the same handle values again, and Attach refuses a handle that another
  // object holds, so both are released here.
  void TearDown() override {
    m_window.Detach();
    m_tree.Detach();
  }

  // NMTREEVIEW starts with its NMHDR, so one pointer serves handlers that take either type. The id
  // goes into both wParam and the header, as in a real WM_NOTIFY, and the structure on the stack
  // has to last just for this direct call.
  INT_PTR notify(HWND from, int id, UINT code) {
    NMTREEVIEW info{};
    info.hdr = {from, static_cast<UINT_PTR>(id), code};
    return CWnd::dispatchDialogMessage(kParentHandle, WM_NOTIFY, static_cast<WPARAM>(id),
                                       reinterpret_cast<LPARAM>(&info));
  }

  CDerivedWindow m_window;
  CReflectingTree m_tree;
};

struct DispatchCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  INT_PTR expectedReturn;  // FALSE: left to the system's default processing
  std::vector<std::string> expectedCalls;
};

TEST_F(MessageMapTest, EachMessageReachesTheHandlerItsMapNames) {
  // WM_COMMAND carries the id in the low word and the notification code in the high word. That is
  // why 101 with BN_CLICKED matches the button entry and 101 with EN_CHANGE does not.
  const DispatchCase cases[] = {
      {"derived entry before the base's", WM_COMMAND, MAKEWPARAM(100, 0), 0, TRUE, {"derived:100"}},
      {"button click by id", WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0, TRUE, {"base:clicked101"}},
      {"other notification code of that id", WM_COMMAND, MAKEWPARAM(101, EN_CHANGE), 0, FALSE, {}},
      {"unknown command", WM_COMMAND, MAKEWPARAM(555, 0), 0, FALSE, {}},
      {"own message with its arguments", kCustomMessage, 2, 3, TRUE, {"base:custom5"}},
      {"handled system command", WM_SYSCOMMAND, kAboutCommand, 0, TRUE, {"derived:syscommand16"}},
      {"system command passed to the base", WM_SYSCOMMAND, SC_CLOSE, 0, FALSE, {"derived:syscommand61536"}},
      {"message without an entry", WM_PAINT, 0, 0, FALSE, {}},
      {"drag icon returned as the result", WM_QUERYDRAGICON, 0, 0, 0x4242, {}},
  };
  for (const DispatchCase& c : cases) {
    // Without this, a case expecting no calls would see those of the case before it.
    g_calls.clear();
    EXPECT_EQ(CWnd::dispatchDialogMessage(kParentHandle, c.message, c.wParam, c.lParam), c.expectedReturn) << c.name;
    EXPECT_EQ(g_calls, c.expectedCalls) << c.name;
  }
}

TEST_F(MessageMapTest, NotificationsMatchByCodeAndControlId) {
  EXPECT_EQ(notify(kUnattachedHandle, kTreeId, TVN_SELCHANGED), TRUE);
  EXPECT_EQ(notify(kUnattachedHandle, kTreeId + 1, TVN_SELCHANGED), FALSE);
  EXPECT_EQ(notify(kUnattachedHandle, kTreeId, TVN_SELCHANGING), FALSE);
  EXPECT_EQ(g_calls, std::vector<std::string>{"base:selchanged200"});
}

TEST_F(MessageMapTest, ReflectedNotificationGoesToTheControlFirst) {
  // The parent map has an entry for this code and id too, yet the list holds just the tree's call:
  // a reflected notification that was handled stops there.
  EXPECT_EQ(notify(kTreeHandle, kTreeId, TVN_ITEMEXPANDED), TRUE);
  EXPECT_EQ(g_calls, std::vector<std::string>{"tree:expanded"});

  // A code the control's map does not reflect reaches the parent's entry.
  g_calls.clear();
  EXPECT_EQ(notify(kTreeHandle, kTreeId, TVN_SELCHANGED), TRUE);
  EXPECT_EQ(g_calls, std::vector<std::string>{"base:selchanged200"});

  // Without an attached control object there is nobody to reflect to.
  g_calls.clear();
  EXPECT_EQ(notify(kUnattachedHandle, kTreeId, TVN_ITEMEXPANDED), TRUE);
  EXPECT_EQ(g_calls, std::vector<std::string>{"base:expanded"});
}

TEST_F(MessageMapTest, HandlesBelongToOneObjectAtATime) {
  CWnd other;
  // The refused Attach leaves the first owner in place, as both lookups below confirm.
  EXPECT_FALSE(other.Attach(kParentHandle));
  EXPECT_EQ(CWnd::FromHandlePermanent(kParentHandle), &m_window);
  EXPECT_EQ(CWnd::FromHandle(kParentHandle), &m_window);

  // For a handle without an object FromHandle supplies a wrapper and gives the same one when asked
  // again, but the permanent lookup does not count it as an owner.
  CWnd* wrapper = CWnd::FromHandle(kUnattachedHandle);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->m_hWnd, kUnattachedHandle);
  EXPECT_EQ(CWnd::FromHandle(kUnattachedHandle), wrapper);
  EXPECT_EQ(CWnd::FromHandlePermanent(kUnattachedHandle), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  // After Detach the command that otherwise reaches "derived:100" finds no object, so the dispatch
  // reports it as unhandled and no handler runs.
  EXPECT_EQ(m_window.Detach(), kParentHandle);
  EXPECT_EQ(CWnd::dispatchDialogMessage(kParentHandle, WM_COMMAND, MAKEWPARAM(100, 0), 0), FALSE);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
