/*
 * Runs the tool binary as a child process and hands back its exit status with all it printed. The
 * tests' calls end in runCommand, which sends both streams to files in the test's scratch folder
 * and reads them once the child is done. Running as an ordinary user adds a step when the tests
 * are root: a copy of the binary is made and tried out once, then kept for the rest of the
 * fixture's life.
 */
#include "ToolFixture.h"

#include "ToolProcess.h"

#include <filesystem>
#ifndef _WIN32
#include "Nobody.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora::test {

const std::string kSep(1, kSeparator);

ToolRun ToolFixture::run(std::vector<std::string> args, const std::function<void()>& inChild) {
  args.insert(args.begin(), VELMORA_TAG_BINARY);
  return runCommand(args, inChild);
}

ToolRun ToolFixture::runCommand(const std::vector<std::string>& args, const std::function<void()>& inChild) {
  // Each run uses the same two files, so commands of one fixture must run one after another; a
  // ToolRun holds its own copies of the text.
  const std::string out = m_dir.path(".stdout"), err = m_dir.path(".stderr");
  const int status = runProgram(args, out, err, inChild);
  return {status, readFile(out), readFile(err)};
}

std::string ToolFixture::file(const std::string& name, const std::string& bytes) {
  const std::string path = m_dir.path(name);
  writeFile(path, bytes);
  return path;
}

#ifndef _WIN32
namespace {

void asNobody() {
  // Leaves by _exit, so the forked child runs none of the test process's exit handlers; the
  // nonzero status fails the trial run below.
  if (!Nobody::become()) ::_exit(126);
}

}  // namespace

ToolRun ToolFixture::runAsOrdinaryUser(std::vector<std::string> args, const std::function<void()>& asThatUser) {
  if (::geteuid() != 0) return run(args, asThatUser);
  args.insert(args.begin(), reachableBinary());
  return runCommand(args, [&asThatUser] {
    asNobody();
    if (asThatUser) asThatUser();
  });
}

std::string ToolFixture::reachableBinary() {
  if (!m_reachableBinary.empty()) return m_reachableBinary;
  ::chmod(m_dir.path().c_str(), 0755);
  m_reachableBinary = m_dir.path(".velmora-tag");
  std::filesystem::copy_file(VELMORA_TAG_BINARY, m_reachableBinary);
  ::chmod(m_reachableBinary.c_str(), 0755);
  // A failed trial is reported without stopping the test, and the path is still returned.
  if (runCommand({m_reachableBinary, "--version"}, asNobody).status != 0)
    ADD_FAILURE() << "uid " << Nobody::kId << " cannot run " << m_reachableBinary
                  << ": the temporary folder must be one that other users may enter (TMPDIR)";
  return m_reachableBinary;
}
#endif

// Standard base64, written out here apart from the program's own.
std::string base64(const std::string& bytes) {
  const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::string group = bytes.substr(i, 3);
    unsigned bits = 0;
    for (std::size_t k = 0; k < 3; ++k) bits = bits << 8 | (k < group.size() ? static_cast<unsigned char>(group[k]) : 0u);
    // The last group is padded with zero bits: "M" gives 0x4D0000, whose first two digits are 19
    // and 16, so the result is "TQ==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= group.size() ? digits[(bits >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::string inJson(const std::string& path) {
  std::string escaped;
  // Only backslashes are escaped, so the path must hold no quotes or control characters.
  for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

}  // namespace velmora::test
