// The editor's own resources as the Linux build registers them: its templates, its string and
// icon, and a version block that carries the project's one version.
#include <gtest/gtest.h>

#include "resources/ResourceRegistry.h"

#include <windows.h>

namespace {

TEST(ProgramResources, TemplatesStringIconAndTheProjectsVersion) {
  EXPECT_NE(winapi::ResourceRegistry::findDialog(MAKEINTRESOURCE(100)), nullptr);
  EXPECT_NE(winapi::ResourceRegistry::findDialog(MAKEINTRESOURCE(102)), nullptr);
  EXPECT_NE(winapi::ResourceRegistry::findString(101), nullptr);
  EXPECT_NE(winapi::ResourceRegistry::findIcon(MAKEINTRESOURCE(128)), nullptr);
  const winapi::VersionResource* version = winapi::ResourceRegistry::version();
  ASSERT_NE(version, nullptr);
  ASSERT_EQ(version->stringBlocks.count("040904B0"), 1u);
  EXPECT_EQ(version->stringBlocks.at("040904B0").at("FileVersion"), VELMORA_VERSION_TEXT);
  EXPECT_EQ(version->stringBlocks.at("040904B0").at("ProductVersion"), VELMORA_VERSION_TEXT);
}

}  // namespace
