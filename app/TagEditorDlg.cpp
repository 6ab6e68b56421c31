#include "TagEditorDlg.h"

#include <algorithm>
#include <chrono>

#include "AboutDlg.h"
#include "ErrorText.h"
#include "PathExists.h"
#include "PathLines.h"
#include "Resource.h"
#include "SaveRefusal.h"
#include "TagField.h"
#include "TagUpdate.h"
#include "WindowMenu.h"

// Another program's lock on the file is waited for this long, under the wait cursor: long enough
// for a writer's own change, short enough that the window never seems to hang.
constexpr std::chrono::milliseconds kSaveLockWait{1500};

// Posted by OnInitDialog: the start path opens once the window is up, so a message shows over it.
constexpr UINT kOpenStartPath = WM_APP + 1;

// System commands use the low four bits themselves.
static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX && IDM_ABOUTBOX < 0xF000);

namespace {

// A number outside the list leaves no selection. Asking with -1 says so on every implementation
// of the list: some keep the old selection for an index past the end.
void selectOrClear(CComboBox& list, int index) { list.SetCurSel(index >= 0 && index < list.GetCount() ? index : -1); }

// Each text box holds no more bytes than its trailer field.
constexpr int maxBytesOf(std::size_t width) { return static_cast<int>(width); }

CString fileNameOf(const CString& path) { return path.Mid(path.ReverseFind(kPathSeparator) + 1); }

bool failedOpen(const velmora::WriteResult& result) {
  return result.error.operation == velmora::FileError::Operation::Open;
}

// Room beside an entry's text in the dropped-down list: the list's edges and the text's margins.
constexpr int kListTextMargins = 8;

// The widest entry, measured in the list's own font.
int widestEntryOf(const CComboBox& list) {
  HDC dc = ::GetDC(list.m_hWnd);
  if (!dc) return 0;
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(list.SendMessage(WM_GETFONT)));
  LONG widest = 0;
  CString entry;
  for (int index = 0; index < list.GetCount(); ++index) {
    list.GetLBText(index, entry);
    SIZE extent{};
    if (::GetTextExtentPoint32(dc, entry, entry.GetLength(), &extent)) widest = std::max(widest, extent.cx);
  }
  if (previous) ::SelectObject(dc, previous);
  ::ReleaseDC(list.m_hWnd, dc);
  return static_cast<int>(widest);
}

// The dropped-down list shows every entry whole, with room for its scroll bar.
void fitDroppedWidth(CComboBox& list) {
  const int width = widestEntryOf(list) + kListTextMargins + ::GetSystemMetrics(SM_CXVSCROLL) +
                    2 * ::GetSystemMetrics(SM_CXEDGE);
  list.SetDroppedWidth(static_cast<UINT>(width));
}

}  // namespace

CTagEditorDlg::CTagEditorDlg(CWnd* pParent)
    : CDialog(IDD_VELMORA_DIALOG, pParent),
      m_strAuthor(""),
      m_strComment(""),
      m_strMovie(""),
      m_strYear(""),
      m_bHaveTag(0),
      m_hIcon(::LoadIcon(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON),
                         MAKEINTRESOURCE(IDR_MAINFRAME))) {}

CTagEditorDlg::~CTagEditorDlg() = default;

CString CTagEditorDlg::* const CTagEditorDlg::kTextMembers[] = {&CTagEditorDlg::m_strMovie, &CTagEditorDlg::m_strAuthor,
                                                                &CTagEditorDlg::m_strYear, &CTagEditorDlg::m_strComment,
                                                                nullptr, nullptr};

CString& CTagEditorDlg::textOf(const velmora::TagField& field) {
  return this->*kTextMembers[static_cast<std::size_t>(field.id)];
}

CComboBox& CTagEditorDlg::listOf(const velmora::TagField& field) {
  return field.kind == velmora::FieldKind::Genre ? m_genreCombo : m_ratingCombo;
}

BEGIN_MESSAGE_MAP(CTagEditorDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_COMMAND(IDOK, OnIgnoreOK)
  ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelchangedTree)
  ON_NOTIFY(TVN_KEYDOWN, IDC_TREE, OnKeydownTree)
  ON_BN_CLICKED(IDC_LOADTAG, OnLoadTag)
  ON_BN_CLICKED(IDC_SAVETAG, OnSaveTag)
  ON_BN_CLICKED(IDC_CLEARFIELDS, OnClearFields)
  ON_BN_CLICKED(IDC_ABOUT, OnAbout)
  ON_MESSAGE(kOpenStartPath, OnOpenStartPath)
END_MESSAGE_MAP()

void CTagEditorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GENRE, m_genreCombo);
  DDX_Control(pDX, IDC_TREE, m_tree);
  DDX_Control(pDX, IDC_RATING, m_ratingCombo);
  for (const velmora::TagField& field : velmora::kTagFields) {
    if (field.isListed()) continue;
    DDX_Text(pDX, FormFields::controlOf(field), textOf(field));
    DDV_MaxChars(pDX, textOf(field), maxBytesOf(field.width));
  }
  DDX_Check(pDX, IDC_HAVETAG, m_bHaveTag);
}

BOOL CTagEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  appendAboutEntry();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_tree.InitTree(true);
  fillLists();
  rememberForm();
  // Once the window is on screen, so that what is said about the path comes over it.
  if (!m_strStartPath.IsEmpty()) PostMessage(kOpenStartPath);
  // TRUE: the focus goes to the first tab stop, the tree.
  return TRUE;
}

void CTagEditorDlg::OnCancel() {
  if (mayDropForm()) CDialog::OnCancel();
}

LRESULT CTagEditorDlg::OnOpenStartPath(WPARAM, LPARAM) {
  openStartPath();
  return 0;
}

// Selecting the item sends the same notification as a click, which loads the file's tag.
void CTagEditorDlg::openStartPath() {
  HTREEITEM item = m_tree.ExpandToPath(m_strStartPath);
  if (item != nullptr) {
    m_tree.SelectItem(item);
    return;
  }
  CString message;
  message.Format("Cannot show %s: %s.", static_cast<const char*>(PathLines::Wrapped(m_strStartPath)),
                 whyNotShown(m_strStartPath));
  MessageBox(message, "Velmora", MB_OK | MB_ICONWARNING);
}

const char* CTagEditorDlg::whyNotShown(const CString& path) {
  if (::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) return "it is not a file or folder on a drive or in the desktop folder";
  if (velmora::existsAtAnyLength(path)) return "it exists, but is longer than the tree can show";
  return "it does not exist";
}

void CTagEditorDlg::appendAboutEntry() {
  CMenu* sysMenu = GetSystemMenu(FALSE);
  if (!sysMenu) return;
  CString aboutMenu;
  aboutMenu.LoadString(IDS_ABOUTBOX);
  if (aboutMenu.IsEmpty()) return;
  sysMenu->AppendMenu(MF_SEPARATOR);
  sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu);
}

void CTagEditorDlg::fillLists() {
  for (const velmora::TagField& field : velmora::kTagFields) {
    if (!field.isListed()) continue;
    CComboBox& list = listOf(field);
    list.ResetContent();
    for (const char* name : field.list) list.AddString(name);
    fitDroppedWidth(list);
    list.SetCurSel(0);
  }
}

void CTagEditorDlg::OnKeydownTree(NMHDR* pNMHDR, LRESULT* pResult) {
  if (velmora::isTreeMenuKey(*pNMHDR)) SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tree.m_hWnd), -1);
  *pResult = 0;
}

LRESULT CTagEditorDlg::OnContextMenu(WPARAM, LPARAM lParam) {
  return velmora::openWindowMenu(*this, lParam) ? 0 : Default();
}

void CTagEditorDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    showAboutBox();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}

// Minimised, the window draws its icon centred in the client area itself.
void CTagEditorDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  RECT rect;
  GetClientRect(&rect);
  const int x = (rect.right - rect.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (rect.bottom - rect.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CTagEditorDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// Enter must not end the editor.
void CTagEditorDlg::OnIgnoreOK() {}

// Cancel in the question about unsaved edits takes the selection back with the form.
void CTagEditorDlg::OnSelchangedTree(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (m_bRestoringSelection) return;
  if (!LoadSelectedTag()) keepSelection(reinterpret_cast<const NMTREEVIEW*>(pNMHDR)->itemOld.hItem);
}

void CTagEditorDlg::OnLoadTag() { LoadSelectedTag(); }

void CTagEditorDlg::keepSelection(HTREEITEM item) {
  m_bRestoringSelection = true;
  m_tree.SelectItem(item);
  m_bRestoringSelection = false;
}

// False when the user chose to keep the form; anything that is not a file leaves it alone.
bool CTagEditorDlg::LoadSelectedTag() {
  CString path;
  if (!selectedFile(m_tree.GetSelectedItem(), path)) return true;
  if (!mayDropForm()) return false;
  m_tag.Load(path);
  m_bHaveTag = m_tag.HasTag();
  ShowTag();
  rememberForm();
  return true;
}

// The tree ends the path of a folder or drive with the separator; any other item is a file.
bool CTagEditorDlg::selectedFile(HTREEITEM item, CString& path) {
  path = m_tree.GetSelectedPath(item);
  return !path.IsEmpty() && path[path.GetLength() - 1] != kPathSeparator;
}

void CTagEditorDlg::rememberForm() {
  m_shown = FormFields::read(*this);
  m_bCleared = false;
}

// With no file loaded there is nowhere to save to, so nothing to ask. Clearing is an edit even
// where the form was empty already: a save then writes every field.
bool CTagEditorDlg::hasUnsavedEdits() const {
  return m_tag.GetPath() != nullptr && (m_bCleared || !(FormFields::read(*this) == m_shown));
}

// True when the caller may go on: nothing unsaved, the user dropped it, or it was saved.
bool CTagEditorDlg::mayDropForm() {
  if (!hasUnsavedEdits()) return true;
  CString question;
  question.Format("Save changes to %s?", static_cast<const char*>(fileNameOf(m_tag.GetPath())));
  switch (MessageBox(question, "Velmora", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return saveBeforeLeaving();
    case IDNO: return true;
    default: return false;
  }
}

// A failed open is reported here as the library would, so the caller knows not to go on.
bool CTagEditorDlg::saveBeforeLeaving() {
  try {
    return saveForm();
  } catch (CException* failure) {
    failure->ReportError();
    failure->Delete();
    return false;
  }
}

void CTagEditorDlg::ShowTag() {
  for (const velmora::TagField& field : velmora::kTagFields) {
    if (field.isListed())
      selectOrClear(listOf(field), field.listNumber(m_tag));
    else
      textOf(field) = (m_tag.*field.text)();
  }
  UpdateData(FALSE);
}

void CTagEditorDlg::OnSaveTag() { saveForm(); }

// Saving targets the file last loaded, which need not be the item now selected. Afterwards the
// form shows what the file holds.
bool CTagEditorDlg::saveForm() {
  refuseWithoutFile();
  // A refused field has been reported and has the focus: nothing is written until it is mended.
  if (!UpdateData(TRUE)) return false;
  if (const velmora::WriteResult result = writeMerged(); result.kind != velmora::WriteResult::Kind::Done) {
    reportFailedSave(result);
    return false;
  }
  m_bHaveTag = TRUE;
  ShowTag();
  rememberForm();
  return true;
}

// With no file loaded yet there is nothing to open, which the library reports to the user as it
// reports any file that will not open. Whether a loaded file may be saved is the tag core's to
// say, under its lock.
void CTagEditorDlg::refuseWithoutFile() const {
  if (!m_tag.GetPath()) throw new CFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, nullptr);
}

// Under the save's lock the file is read again: a field the user left alone keeps what another
// program may have written there since the load.
velmora::WriteResult CTagEditorDlg::writeMerged() {
  const FormFields form = FormFields::read(*this);
  CWaitCursor waiting;
  velmora::TagUpdate update(m_tag.GetPath(), velmora::TagUpdate::Times::Change, {kSaveLockWait, {}});
  if (const std::optional<velmora::WriteResult> refusal = update.refused()) return *refusal;
  m_tag.takeReading(update.reading());
  if (!m_tag.HasTag()) m_tag.SetGenre(velmora::kNewTagGenre);
  // A file with no tag has nothing to keep: the whole form goes in.
  form.applyChanges(m_shown, m_bCleared || !m_tag.HasTag(), m_tag);
  return update.write(m_tag.trailerBytes());
}

void CTagEditorDlg::reportFailedSave(const velmora::WriteResult& result) {
  using Kind = velmora::WriteResult::Kind;
  CString message;
  const char* path = m_tag.GetPath();
  switch (result.kind) {
    case Kind::ReadOnly: MessageBox(velmora::kReadOnlyMessage, "Error", MB_OK); return;
    case Kind::NotRegular:
      message.Format("%s is not a regular file.", static_cast<const char*>(fileNameOf(path)));
      break;
    case Kind::Locked:
      message.Format("%s is locked by another program.", static_cast<const char*>(fileNameOf(path)));
      break;
    case Kind::Changed:
      message.Format("Could not save the tag to %s: it changed while being saved.", path);
      break;
    case Kind::TooShort:
      message.Format("Could not save the tag to %s: it ends with the tag's magic but is shorter than a tag.", path);
      break;
    case Kind::NoteRefused:
      message.Format("Could not save the tag to %s: it holds a note of a half-written tag (user.velmora.pending) "
                     "that asks to change more than a cut write can have changed. Check the file, then remove "
                     "the note.",
                     path);
      break;
    default: message.Format(failedOpen(result) ? "Cannot open file %s: %s." : "Could not save the tag to %s: %s.", path,
                            velmora::errorText(result.error.code).c_str());
      break;
  }
  MessageBox(message, "Error", MB_OK | MB_ICONERROR);
}

void CTagEditorDlg::OnClearFields() {
  for (const velmora::TagField& field : velmora::kTagFields) {
    if (field.isListed())
      listOf(field).SetCurSel(0);
    else
      textOf(field) = "";
  }
  UpdateData(FALSE);
  m_bCleared = true;
}

void CTagEditorDlg::OnAbout() { showAboutBox(); }

void CTagEditorDlg::showAboutBox() {
  CAboutDlg about;
  about.DoModal();
}
