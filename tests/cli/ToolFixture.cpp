#include "ToolFixture.h"

#include "ToolProcess.h"

namespace velmora::test {

const std::string kSep(1, kSeparator);

ToolRun ToolFixture::run(std::vector<std::string> args, const std::function<void()>& inChild) {
  args.insert(args.begin(), VELMORA_TAG_BINARY);
  return runCommand(args, inChild);
}

ToolRun ToolFixture::runCommand(const std::vector<std::string>& args, const std::function<void()>& inChild) {
  const std::string out = m_dir.path(".stdout"), err = m_dir.path(".stderr");
  const int status = runProgram(args, out, err, inChild);
  return {status, readFile(out), readFile(err)};
}

std::string ToolFixture::file(const std::string& name, const std::string& bytes) {
  const std::string path = m_dir.path(name);
  writeFile(path, bytes);
  return path;
}

std::string inJson(const std::string& path) {
  std::string escaped;
  for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

}  // namespace velmora::test
