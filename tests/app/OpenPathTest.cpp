// Starting with a path (velmora FILE, "Open with"): the tree is expanded down to it and its item
// selected as a click would, or the user is told why it cannot be shown.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "Resource.h"

namespace velmora::test {
namespace {

// The Year field: bytes 60 to 63 of the trailer.
std::string yearOf(const std::string& trailer) { return trailer.substr(60, 4); }

class OpenPathTest : public EditorFixture {
protected:
  void openWith(const std::string& path) {
    m_dlg->DestroyWindow();
    settle();
    m_dlg = std::make_unique<CTagEditorDlg>(nullptr);
    m_dlg->SetStartPath(path.c_str());
    ASSERT_TRUE(m_dlg->Create(IDD_VELMORA_DIALOG));
    settle();
  }

#ifdef _WIN32
  // Folders one below the other in the scratch folder, names of at most 40 characters, until the
  // path is `length` long; made with the wide calls, which reach past MAX_PATH. The deepest path.
  std::string makeDeepFolders(const char* top, std::size_t length) {
    std::string path = desktopFile(top);
    m_deepFolders = {L"\\\\?\\" + std::filesystem::path(path).wstring()};
    for (char level = 'a'; path.size() < length; ++level) {
      path += kSeparator + std::string(std::min<std::size_t>(40, length - path.size()), level);
      m_deepFolders.push_back(L"\\\\?\\" + std::filesystem::path(path).wstring());
    }
    for (const std::wstring& folder : m_deepFolders) EXPECT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    return path;
  }

  void removeDeepFolders() {
    for (auto folder = m_deepFolders.rbegin(); folder != m_deepFolders.rend(); ++folder) ::RemoveDirectoryW(folder->c_str());
  }

  std::vector<std::wstring> m_deepFolders;
#endif

  bool selectedIsExpanded() const { return isExpanded(nextItem(TVGN_CARET, nullptr)); }

  bool isExpanded(HTREEITEM item) const {
    TVITEMA request{};
    request.mask = TVIF_STATE;
    request.hItem = item;
    request.stateMask = TVIS_EXPANDED;
    ::SendMessage(control(IDC_TREE), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&request));
    return (request.state & TVIS_EXPANDED) != 0;
  }
};

TEST_F(OpenPathTest, AFileIsSelectedWithItsTagLoadedAndSavesGoToIt) {
  openWith(desktopFile(kTaggedFile));
  EXPECT_EQ(selectedLabel(), kTaggedFile);
  EXPECT_EQ(text(IDC_MOVIE), taggedFields().movie);
  EXPECT_EQ(text(IDC_COMMENT), taggedFields().comment);
  EXPECT_TRUE(haveTagChecked());

  replaceText(IDC_YEAR, "2004");
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  EXPECT_EQ(yearOf(trailerOf(kTaggedFile)), "2004");
}

// Names in any script: on Windows the manifest makes the narrow code page UTF-8.
TEST_F(OpenPathTest, FilesNamedInAnyScriptAreShownLoadedAndSaved) {
  for (const std::string name : {"\xd0\xa4\xd0\xb8\xd0\xbb\xd1\x8c\xd0\xbc.avi", "\xe8\xa1\xa8.avi"}) {  // Фильм, 表
    writeFile(desktopFile(name), movieData(300) + makeTrailer(taggedFields()));
    openWith(desktopFile(name));
    EXPECT_EQ(selectedLabel(), name);
    EXPECT_EQ(text(IDC_MOVIE), taggedFields().movie);
    replaceText(IDC_YEAR, "1999");
    EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr) << name;
    EXPECT_EQ(yearOf(trailerOf(name)), "1999") << name;
  }
}

TEST_F(OpenPathTest, AFolderIsSelectedAndExpanded) {
  openWith(desktopFile(kFolderName));
  EXPECT_EQ(selectedLabel(), kFolderName);
  EXPECT_TRUE(selectedIsExpanded());
  EXPECT_FALSE(haveTagChecked());
}

// Nothing is selected, the form stays empty and the tree as it was; the message, over the
// window, says the path does not exist.
TEST_F(OpenPathTest, AMissingPathIsNamedInAMessageOverTheWindow) {
  for (const std::string& path : {std::string("nowhere-relative.avi"), desktopFile("missing.avi")}) {
    std::unique_ptr<MessageBoxSeen> message;
    message = answeringMessages([&] { openWith(path); });
    ASSERT_NE(message, nullptr) << path;
    EXPECT_EQ(message->text, "Cannot show " + path + ": it does not exist.");
    EXPECT_EQ(message->caption, "Velmora");
    EXPECT_TRUE(message->ownerVisible);
    EXPECT_EQ(text(IDC_MOVIE), "");
    EXPECT_FALSE(haveTagChecked());
    EXPECT_FALSE(isExpanded(nextItem(TVGN_ROOT, nullptr))) << "Drives";
  }
}

// A path longer than any screen is wide comes in pieces the box can put on lines of their own
// (it breaks lines only at spaces and line ends), over the main window.
TEST_F(OpenPathTest, AMessageAboutALongPathComesWrappedOverTheWindow) {
  std::string path = desktopFile("");
  for (char level = 'a'; path.size() < 400; ++level) path += std::string(70, level) + kSeparator;
  path += "missing.avi";
  const std::unique_ptr<MessageBoxSeen> message = answeringMessages([&] { openWith(path); });
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->ownerVisible);
  std::string unwrapped;
  std::size_t longestWord = 0, word = 0;
  for (const char c : message->text) {
    word = c == ' ' || c == '\n' ? 0 : word + 1;
    longestWord = std::max(longestWord, word);
    if (c != '\n') unwrapped += c;
  }
  EXPECT_NE(unwrapped.find(path), std::string::npos) << message->text;
  EXPECT_LE(longestWord, 80u) << message->text;
}

// The tree's paths end at MAX_PATH on Windows: a folder deeper than that is said to be out of
// reach when it is opened, instead of showing as empty.
TEST_F(OpenPathTest, AFolderPastTheTreesReachIsSaidToBeSo) {
#ifndef _WIN32
  GTEST_SKIP() << "Linux paths reach 4,096 bytes; MAX_PATH is Windows' limit";
#else
  const std::string path = makeDeepFolders("deep", MAX_PATH - 4);
  ASSERT_FALSE(HasFailure());
  const std::unique_ptr<MessageBoxSeen> message = answeringMessages([&] { openWith(path); });
  removeDeepFolders();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text.rfind("Cannot list ", 0), 0u) << message->text;
  EXPECT_NE(message->text.find("too long"), std::string::npos) << message->text;
  EXPECT_EQ(message->caption, "Velmora");
#endif
}

// A start path longer than the tree reaches (MAX_PATH on Windows) that exists is said to exist:
// "it does not exist" would send the user looking for a mistake in the name.
TEST_F(OpenPathTest, AnExistingPathPastTheTreesReachIsSaidToExist) {
#ifndef _WIN32
  GTEST_SKIP() << "Linux paths reach 4,096 bytes; MAX_PATH is Windows' limit";
#else
  const std::string path = makeDeepFolders("long", 403);
  ASSERT_FALSE(HasFailure());
  const std::unique_ptr<MessageBoxSeen> message = answeringMessages([&] { openWith(path); });
  removeDeepFolders();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text.rfind("Cannot show ", 0), 0u) << message->text;
  EXPECT_NE(message->text.find("it exists, but is longer than the tree can show."), std::string::npos) << message->text;
#endif
}

}  // namespace
}  // namespace velmora::test
