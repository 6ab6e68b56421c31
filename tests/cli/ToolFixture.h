#pragma once

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// A scratch folder and the real velmora-tag binary run over files in it.
class ToolFixture : public ::testing::Test {
protected:
  // `inChild` sets the process up as a user's shell would (POSIX only).
  ToolRun run(std::vector<std::string> args, const std::function<void()>& inChild = {});
  // Any program, args[0] included, with the same capture of its output.
  ToolRun runCommand(const std::vector<std::string>& args, const std::function<void()>& inChild = {});
  std::string file(const std::string& name, const std::string& bytes);
#ifndef _WIN32
  // velmora-tag as an ordinary user, for whom permissions hold (they do not bind root). As root
  // that is uid 65534, which may not enter a private checkout: it runs a copy of the binary in
  // the scratch folder, opened to everyone. As anyone else it is the user running the tests.
  // `asThatUser` runs in the child once it is that user (a limit that counts the user's processes).
  ToolRun runAsOrdinaryUser(std::vector<std::string> args, const std::function<void()>& asThatUser = {});
#endif

  TempFolder m_dir;

private:
  std::string reachableBinary();

  std::string m_reachableBinary;
};

extern const std::string kSep;

// Standard base64, written out here apart from the program's own.
std::string base64(const std::string& bytes);

// A path as JSON writes it: Windows paths have backslashes, which JSON escapes.
std::string inJson(const std::string& path);

}  // namespace velmora::test
