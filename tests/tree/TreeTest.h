// The common fixture of the tree tests: a folder tree in a test window, and a fresh folder of the
// test's own on the desktop, which the desktop root lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FolderTreeCtrl.h"
#include "TreeHarness.h"

// The blank images cut from the 32-pixel bitmap, then the desktop and drives icons.
int blankImageCount();
int rootImageCount();

// Serials of the icons the shell gives for a path: its small icon and its small open icon.
std::pair<std::uint64_t, std::uint64_t> shellIconSerials(const std::string& path);

class TreeTest : public ::testing::Test {
protected:
  TreeTest();
  ~TreeTest() override;

  // Paths relative to the test's folder; folders are made with their parents.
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
