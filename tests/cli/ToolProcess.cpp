/*
 * Starts a program with stdout and stderr sent to files, and lets the caller kill it or wait for
 * its exit status. There is one implementation for Windows and one for POSIX, with the same rules:
 * a process that could not be started is kept as 0, which makes kill and wait do nothing, and the
 * status is collected once and then remembered. The destructor waits too, so a child never
 * outlives its object.
 */
#include "ToolProcess.h"

#include <cstdint>
#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velmora::test {

#ifdef _WIN32

namespace {

// Quotes one argument so that the runtime's command-line parser gives back exactly its bytes:
// backslashes are literal unless they come before a quote, where they and the quote are escaped.
std::string quoted(const std::string& arg) {
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1: a\"b is written as a\\\"b. Before other
    // characters they stay as they are.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // The closing quote follows, so trailing backslashes are doubled or they would escape it.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

HANDLE createOutput(const std::string& path) {
  // The handle must be inheritable, or the child could not write to it.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& args, const std::string& outPath,
                         const std::string& errPath, const std::function<void()>&) {
  std::string commandLine;
  for (const std::string& arg : args) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += quoted(arg);
  }
  HANDLE out = createOutput(outPath), err = createOutput(errPath);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // CreateProcess may write to the command line, so it gets the string's own buffer and not a
  // constant.
  if (CreateProcessA(args[0].c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    m_process = reinterpret_cast<std::intptr_t>(process.hProcess);
  }
  // The child holds its own inherited handles; these copies are closed whether or not it started.
  CloseHandle(out);
  CloseHandle(err);
}

void ToolProcess::kill() {
  if (!m_waited && m_process) TerminateProcess(reinterpret_cast<HANDLE>(m_process), 137);
}

int ToolProcess::wait() {
  if (m_waited || !m_process) return m_status;
  const HANDLE process = reinterpret_cast<HANDLE>(m_process);
  DWORD status = static_cast<DWORD>(-1);
  WaitForSingleObject(process, INFINITE);
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  m_waited = true;
  m_status = static_cast<int>(status);
  return m_status;
}

#else

namespace {

void redirect(int fd, const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0 || ::dup2(file, fd) < 0) ::_exit(127);
  ::close(file);
}

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& args, const std::string& outPath,
                         const std::string& errPath, const std::function<void()>& inChild) {
  std::vector<char*> argv;
  // execv wants pointers to non-const characters but does not change them; args outlives their
  // use.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    redirect(1, outPath);
    redirect(2, errPath);
    // Comes after the redirections, so the files are opened with the parent's rights and folder
    // even if the hook changes user or directory.
    if (inChild) inChild();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // A failed fork returns -1, which must not be stored: passed to kill, it would signal every
  // process the user may reach.
  m_process = pid > 0 ? pid : 0;
}

void ToolProcess::kill() {
  // Once waited for, the process id may belong to another process, so it is no longer signalled.
  if (!m_waited && m_process) ::kill(static_cast<pid_t>(m_process), SIGKILL);
}

int ToolProcess::wait() {
  if (m_waited || !m_process) return m_status;
  int status = 0;
  ::waitpid(static_cast<pid_t>(m_process), &status, 0);
  m_waited = true;
  // An end by a signal has no exit code and is reported as -1.
  m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return m_status;
}

#endif

ToolProcess::~ToolProcess() { wait(); }

int runProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
               const std::function<void()>& inChild) {
  return ToolProcess(args, outPath, errPath, inChild).wait();
}

}  // namespace velmora::test
