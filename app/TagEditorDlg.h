// The main window: the folder tree on the left, the tag form on the right, and the commands that
// move a tag between the selected movie file and the form.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "FolderTreeCtrl.h"
#include "FormFields.h"
#include "MovieTag.h"
#include "WriteResult.h"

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
  LRESULT OnContextMenu(WPARAM, LPARAM lParam);
  void OnKeydownTree(NMHDR* pNMHDR, LRESULT* pResult);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnIgnoreOK();
  void OnSelchangedTree(NMHDR* pNMHDR, LRESULT* pResult);
  void OnLoadTag();
  void OnSaveTag();
  void OnClearFields();
  void OnAbout();
  LRESULT OnOpenStartPath(WPARAM, LPARAM);

  bool LoadSelectedTag();
  void ShowTag();

private:
  // The member a text box exchanges with, the list a listed field is chosen in.
  CString& textOf(const velmora::TagField& field);
  CComboBox& listOf(const velmora::TagField& field);
  void appendAboutEntry();
  void fillLists();
  void rememberForm();
  bool hasUnsavedEdits() const;
  bool mayDropForm();
  bool saveBeforeLeaving();
  bool selectedFile(HTREEITEM item, CString& path);
  void keepSelection(HTREEITEM item);
  bool saveForm();
  void refuseWithoutFile() const;
  velmora::WriteResult writeMerged();
  void reportFailedSave(const velmora::WriteResult& result);
  void showAboutBox();
  void openStartPath();
  static const char* whyNotShown(const CString& path);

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
  // The form as last loaded or saved, and whether Clear Fields came since: a save then writes
  // every field, else only those the user changed.
  FormFields m_shown;
  bool m_bCleared = false;
  bool m_bRestoringSelection = false;

  // By field, in the table's order; none for the listed fields.
  static CString CTagEditorDlg::* const kTextMembers[velmora::kFieldCount];
};
