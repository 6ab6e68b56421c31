/*
 * Gives each test a scratch folder of known files and an open editor dialog, then lets it walk the
 * tree and read controls through window messages. Clicks and keys go through functions that each
 * system implements, so the walking code here is shared. The suite setup must fill s_folder first,
 * because the file paths are built from it; SetUp then rewrites the files before it creates the
 * dialog.
 */
#include "EditorFixture.h"

#include <filesystem>

#include "Resource.h"
#include "TagEditorDlg.h"

namespace velmora::test {

namespace fs = std::filesystem;

std::string EditorFixture::s_folder;

TrailerFields taggedFields() {
  return {"Night Run", "A. Smith", "1999", "Director's cut", "010", 2};
}

void EditorFixture::SetUpTestSuite() { s_folder = prepareScratchFolder(); }

void EditorFixture::TearDownTestSuite() { removeScratchFolder(); }

std::string EditorFixture::desktopFile(const std::string& name) { return s_folder + kSeparator + name; }

// Fresh files for every test: tests save into them.
void EditorFixture::writeDesktop() {
  // locked.avi is still read-only from the last test, so owner rights are added to everything
  // first; a read-only file on Windows, or a folder without write permission on Linux, can stop
  // the removal below.
  for (const auto& entry : fs::recursive_directory_iterator(s_folder))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
  for (const auto& entry : fs::directory_iterator(s_folder)) fs::remove_all(entry.path());
  makeFolder(desktopFile(kFolderName));
  writeFile(desktopFile(kTaggedFile), movieData(3000) + makeTrailer(taggedFields()));
  writeFile(desktopFile(kPlainFile), movieData(2000));
  writeFile(desktopFile(kShortFile), movieData(40) + "KELMTAG");
  writeFile(desktopFile(kLockedFile), movieData(1000) + makeTrailer({"Locked", "", "2001", "", "003", 1}));
  makeReadOnly(desktopFile(kLockedFile));
}

void EditorFixture::SetUp() {
  writeDesktop();
  m_dlg = std::make_unique<CTagEditorDlg>(nullptr);
  ASSERT_TRUE(m_dlg->Create(IDD_VELMORA_DIALOG));
  settle();
}

void EditorFixture::TearDown() {
  // Runs even when an assertion in SetUp failed, so the dialog may have no window; a test may also
  // have closed it already.
  if (m_dlg && m_dlg->GetSafeHwnd()) m_dlg->DestroyWindow();
  m_dlg.reset();
  settle();
}

std::unique_ptr<MessageBoxSeen> EditorFixture::clickExpectingMessage(int id, int answer) {
  return answeringMessages([this, id] { click(id); }, answer);
}

HWND EditorFixture::dialog() const { return m_dlg->GetSafeHwnd(); }

HWND EditorFixture::control(int id) const { return ::GetDlgItem(dialog(), id); }

std::string EditorFixture::labelOf(HTREEITEM item) const {
  char label[MAX_PATH] = {};
  TVITEMA request{};
  request.mask = TVIF_TEXT;
  request.hItem = item;
  request.pszText = label;
  request.cchTextMax = sizeof label;
  // A null item gives an empty label, which is how selectedLabel answers when nothing is selected.
  if (!item || !::SendMessage(control(IDC_TREE), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&request))) return {};
  return label;
}

HTREEITEM EditorFixture::nextItem(UINT relation, HTREEITEM item) const {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessage(control(IDC_TREE), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::string EditorFixture::selectedLabel() const { return labelOf(nextItem(TVGN_CARET, nullptr)); }

void EditorFixture::expand(HTREEITEM item) {
  TVITEMA request{};
  request.mask = TVIF_STATE;
  request.hItem = item;
  request.stateMask = TVIS_EXPANDED;
  ::SendMessage(control(IDC_TREE), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&request));
  // Pressing Right on an open item could move the selection to its first child, so an open one is
  // left as it is, without a click.
  if (request.state & TVIS_EXPANDED) return;
  clickItem(item);
  expandSelected();
}

// The desktop is the second root, after "Drives".
HTREEITEM EditorFixture::expandedDesktop() {
  HTREEITEM folder = nextItem(TVGN_NEXT, nextItem(TVGN_ROOT, nullptr));
  // With labels {A, B} the desktop is opened and A found among its children, then A is opened and
  // B found; with no labels the desktop itself is the folder.
  for (const std::string& label : scratchLabelsBelowDesktop()) {
    expand(folder);
    folder = nextItem(TVGN_CHILD, folder);
    while (folder && labelOf(folder) != label) folder = nextItem(TVGN_NEXT, folder);
    if (!folder) {
      ADD_FAILURE() << "the tree does not list " << label;
      return nullptr;
    }
  }
  expand(folder);
  return folder;
}

HTREEITEM EditorFixture::desktopEntry(const std::vector<std::string>& labels) {
  HTREEITEM entry = expandedDesktop();
  for (std::size_t level = 0; entry && level < labels.size(); ++level) {
    // The first level's parent was already opened by expandedDesktop.
    if (level > 0) expand(entry);
    entry = nextItem(TVGN_CHILD, entry);
    while (entry && labelOf(entry) != labels[level]) entry = nextItem(TVGN_NEXT, entry);
    if (!entry) ADD_FAILURE() << labels[level] << " is not listed";
  }
  return entry;
}

void EditorFixture::selectDesktopEntry(const std::string& name) {
  const HTREEITEM entry = desktopEntry({name});
  ASSERT_NE(entry, nullptr);
  clickItem(entry);
  ASSERT_EQ(selectedLabel(), name);
}

std::string EditorFixture::text(int id) const {
  char buffer[256] = {};
  ::GetWindowTextA(control(id), buffer, sizeof buffer);
  return buffer;
}

int EditorFixture::selectionOf(int comboId) const {
  return static_cast<int>(::SendMessage(control(comboId), CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL by itself sends the dialog no CBN_SELCHANGE, unlike a user's pick.
void EditorFixture::choose(int comboId, int index) {
  ::SendMessage(control(comboId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool EditorFixture::haveTagChecked() const {
  return ::SendMessage(control(IDC_HAVETAG), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string EditorFixture::trailerOf(const std::string& name) {
  const std::string bytes = readFile(desktopFile(name));
  // Shorter files come back whole, since size - 128 would wrap around and substr would throw; 3128
  // bytes give those from offset 3000.
  return bytes.size() < 128 ? bytes : bytes.substr(bytes.size() - 128);
}

}  // namespace velmora::test
