// The main window: the folder tree on the left, the tag form on the right, and the commands that
// move a tag between the selected movie file and the form.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "FolderTreeCtrl.h"
#include "MovieTag.h"

class CTagEditorDlg : public CDialog {
public:
  explicit CTagEditorDlg(CWnd* pParent = nullptr);
  ~CTagEditorDlg() override;

  // A full path to show at start-up, as if the user had clicked its item (velmora FILE).
  void SetStartPath(const CString& path) { m_strStartPath = path; }

protected:
  DECLARE_MESSAGE_MAP()

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnIgnoreOK();
  void OnSelchangedTree(NMHDR* pNMHDR, LRESULT* pResult);
  void OnLoadTag();
  void OnSaveTag();
  void OnClearFields();
  void OnAbout();
  LRESULT OnOpenStartPath(WPARAM, LPARAM);

  void LoadSelectedTag();
  void ShowTag();

private:
  static constexpr UINT kOpenStartPathMessage = WM_APP + 1;

  void appendAboutEntry();
  void fillLists();
  BOOL isReadOnly();
  void copyFormToTag();
  void reportFailedSave();
  void showAboutBox();
  void openStartPath();

  CComboBox m_genreCombo;
  CFolderTreeCtrl m_tree;
  CComboBox m_ratingCombo;
  CString m_strAuthor;
  CString m_strComment;
  CString m_strMovie;
  CString m_strYear;
  int m_bHaveTag;
  HICON m_hIcon;
  CMovieTag m_tag;
  CString m_strStartPath;
};
