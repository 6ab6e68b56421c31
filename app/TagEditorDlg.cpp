#include "TagEditorDlg.h"

#include <cerrno>

#include "AboutDlg.h"
#include "ErrorText.h"
#include "FieldWidths.h"
#include "PathLines.h"
#include "Resource.h"
#include "TagLists.h"

// System commands use the low four bits themselves.
static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX && IDM_ABOUTBOX < 0xF000);

namespace {

// A number outside the list leaves no selection. Asking with -1 says so on every implementation
// of the list: some keep the old selection for an index past the end.
void selectOrClear(CComboBox& list, int index) { list.SetCurSel(index >= 0 && index < list.GetCount() ? index : -1); }

// Each text box holds no more bytes than its trailer field.
constexpr int maxBytesOf(std::size_t width) { return static_cast<int>(width); }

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

BEGIN_MESSAGE_MAP(CTagEditorDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_COMMAND(IDOK, OnIgnoreOK)
  ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelchangedTree)
  ON_BN_CLICKED(IDC_LOADTAG, OnLoadTag)
  ON_BN_CLICKED(IDC_SAVETAG, OnSaveTag)
  ON_BN_CLICKED(IDC_CLEARFIELDS, OnClearFields)
  ON_BN_CLICKED(IDC_ABOUT, OnAbout)
  ON_MESSAGE(kOpenStartPathMessage, OnOpenStartPath)
END_MESSAGE_MAP()

void CTagEditorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GENRE, m_genreCombo);
  DDX_Control(pDX, IDC_TREE, m_tree);
  DDX_Control(pDX, IDC_RATING, m_ratingCombo);
  DDX_Text(pDX, IDC_AUTHOR, m_strAuthor);
  DDV_MaxChars(pDX, m_strAuthor, maxBytesOf(velmora::kAuthorWidth));
  DDX_Text(pDX, IDC_COMMENT, m_strComment);
  DDV_MaxChars(pDX, m_strComment, maxBytesOf(velmora::kCommentWidth));
  DDX_Text(pDX, IDC_MOVIE, m_strMovie);
  DDV_MaxChars(pDX, m_strMovie, maxBytesOf(velmora::kMovieWidth));
  DDX_Text(pDX, IDC_YEAR, m_strYear);
  DDV_MaxChars(pDX, m_strYear, maxBytesOf(velmora::kYearWidth));
  DDX_Check(pDX, IDC_HAVETAG, m_bHaveTag);
}

BOOL CTagEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  appendAboutEntry();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_tree.InitTree(true);
  fillLists();
  // Once the window is on screen, so that what is said about the path comes over it.
  if (!m_strStartPath.IsEmpty()) PostMessage(kOpenStartPathMessage);
  // TRUE: the focus goes to the first tab stop, the tree.
  return TRUE;
}

void CTagEditorDlg::OnCancel() { CDialog::OnCancel(); }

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
  message.Format("Cannot show %s: it is not a file or folder on a drive or in the desktop folder.",
                 static_cast<const char*>(PathLines::Wrapped(m_strStartPath)));
  MessageBox(message, "Velmora", MB_OK | MB_ICONWARNING);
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
  m_ratingCombo.ResetContent();
  m_genreCombo.ResetContent();
  for (const char* rating : velmora::kRatingNames) m_ratingCombo.AddString(rating);
  m_ratingCombo.SetCurSel(0);
  for (const char* genre : velmora::kGenreNames) m_genreCombo.AddString(genre);
  m_genreCombo.SetCurSel(0);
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

void CTagEditorDlg::OnSelchangedTree(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  LoadSelectedTag();
}

void CTagEditorDlg::OnLoadTag() { LoadSelectedTag(); }

// Only a path with a period is taken for a file; anything else leaves record and form alone.
void CTagEditorDlg::LoadSelectedTag() {
  const CString path = m_tree.GetSelectedPath(m_tree.GetSelectedItem());
  if (path.Find('.') == -1) return;
  m_tag.Load(path);
  m_bHaveTag = m_tag.HasTag();
  ShowTag();
}

void CTagEditorDlg::ShowTag() {
  selectOrClear(m_genreCombo, velmora::genreIndexOf(m_tag.GetGenre()));
  selectOrClear(m_ratingCombo, m_tag.GetRating());
  m_strAuthor = m_tag.GetAuthor();
  m_strMovie = m_tag.GetMovie();
  m_strComment = m_tag.GetComment();
  m_strYear = m_tag.GetYear();
  UpdateData(FALSE);
}

// Saving targets the file last loaded, which need not be the item now selected.
void CTagEditorDlg::OnSaveTag() {
  if (isReadOnly()) {
    MessageBox("File is read only", "Error", MB_OK);
    return;
  }
  // A refused field has been reported and has the focus: nothing is written until it is mended.
  if (!UpdateData(TRUE)) return;
  copyFormToTag();
  if (!m_tag.Save(nullptr)) reportFailedSave();
}

// Opening throws CFileException when there is no file to open (none loaded yet, or it is gone);
// the library reports that to the user.
BOOL CTagEditorDlg::isReadOnly() {
  CFile file(m_tag.GetPath(), CFile::modeRead | CFile::shareCompat);
  CFileStatus status;
  file.GetStatus(status);
  return (status.m_attribute & CFile::readOnly) != 0;
}

// Only the list positions are stored: text typed into a list's edit part is not.
void CTagEditorDlg::copyFormToTag() {
  m_tag.SetGenre(velmora::formatGenreIndex(m_genreCombo.GetCurSel()).c_str());
  m_tag.SetRating(m_ratingCombo.GetCurSel());
  m_tag.SetAuthor(m_strAuthor);
  m_tag.SetMovie(m_strMovie);
  m_tag.SetComment(m_strComment);
  m_tag.SetYear(m_strYear);
}

void CTagEditorDlg::reportFailedSave() {
  const int error = errno;
  CString message;
  message.Format("Could not save the tag to %s: %s.", m_tag.GetPath(), velmora::errorText(error).c_str());
  MessageBox(message, "Error", MB_OK | MB_ICONERROR);
}

void CTagEditorDlg::OnClearFields() {
  m_genreCombo.SetCurSel(0);
  m_ratingCombo.SetCurSel(0);
  m_strAuthor = "";
  m_strMovie = "";
  m_strComment = "";
  m_strYear = "";
  UpdateData(FALSE);
}

void CTagEditorDlg::OnAbout() { showAboutBox(); }

void CTagEditorDlg::showAboutBox() {
  CAboutDlg about;
  about.DoModal();
}
