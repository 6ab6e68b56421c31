// The common fixture of the tree tests: a folder tree in a test window, and a fresh folder of the
// test's own on the desktop, which the desktop root lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FolderTreeCtrl.h"
#include "IconLook.h"
#include "TreeHarness.h"

// The blank images cut from the 32-pixel bitmap, then the desktop and drives icons.
int blankImageCount();
int rootImageCount();

// What the icon shows once stored in an image list like `like` (Windows keeps only what the list's
// colours hold); the icon is destroyed.
IconLook takeIconLook(HICON icon, HIMAGELIST like);
// The same for the icons the shell gives for a path: its small icon and its small open icon. With
// attributes the shell describes the path from them alone, as it does for a listed entry; Windows
// then leaves out what only the entry itself says (a folder's own icon, for one).
std::pair<IconLook, IconLook> shellIconLooks(const std::string& path, HIMAGELIST like, DWORD listedAttributes = 0);

class TreeTest : public ::testing::Test {
protected:
  TreeTest();
  ~TreeTest() override;

  // Paths relative to the test's folder, with '/' between names; the results use the system's
  // separator. Folders are made with their parents.
  std::string nativePath(const std::string& relative) const;
  std::string makeFolder(const std::string& relative) const;
  std::string makeFile(const std::string& relative) const;
  const std::string& folder() const { return m_folder; }
  // The test's folder in the tree, expanded (the desktop root is expanded on the way).
  HTREEITEM openFolder();
  // The test's folder (path empty) or an item below it, each folder on the way expanded.
  HTREEITEM openItem(const std::vector<std::string>& path);

  CFolderTreeCtrl m_tree;
  TreeHarness m_harness;

private:
  std::string m_folder;
  std::string m_folderName;
};
