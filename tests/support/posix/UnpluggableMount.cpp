/*
 * Runs the in-memory file system as a child process mounted on a folder, and steers it by creating
 * files with command names there. The constructor starts the server and waits for the mount; a
 * failure is left in m_problem, which a test must look at before using the mount. The destructor
 * detaches the mount first, then ends the server and collects it.
 */
#include "UnpluggableMount.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {

namespace {

dev_t deviceOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
}

}  // namespace

UnpluggableMount::UnpluggableMount(const std::string& folder) : m_folder(folder) {
#ifndef UNPLUGGABLE_FS_BINARY
  m_problem = "built without libfuse3, which the unpluggable file system needs";
#else
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    m_problem = "/dev/fuse cannot be opened by this user, so no FUSE file system can be mounted";
    return;
  }
  // With -f the server stays in the foreground, so m_server remains its process id for waitpid and
  // kill. With -s it handles one call at a time, which its unlocked static tables need.
  m_server = ::fork();
  if (m_server == 0) {
    ::execl(UNPLUGGABLE_FS_BINARY, UNPLUGGABLE_FS_BINARY, "-f", "-s", folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (m_server < 0 || !waitUntilMounted()) m_problem = "the unpluggable file system did not mount";
#endif
}

bool UnpluggableMount::waitUntilMounted() const {
  // A mounted folder has a different device number from its parent, so comparing the two shows
  // when the mount is up.
  const std::string parent = m_folder.substr(0, m_folder.rfind('/'));
  // 500 tries, 10 ms apart, give the server about five seconds.
  for (int tries = 0; tries < 500; ++tries) {
    if (deviceOf(m_folder) != deviceOf(parent)) return true;
    int status = 0;
    // A server that has already exited, as with 127 after a failed exec, ends the wait early.
    if (::waitpid(m_server, &status, WNOHANG) == m_server) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

UnpluggableMount::~UnpluggableMount() {
  if (m_server <= 0) return;
  // Unmounting directly takes privileges an ordinary user lacks, so fusermount3 is the fallback.
  // Both ways detach lazily, even while files are open.
  if (::umount2(m_folder.c_str(), MNT_DETACH) != 0) {
    const pid_t unmount = ::fork();
    if (unmount == 0) {
      ::execlp("fusermount3", "fusermount3", "-u", "-z", m_folder.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (unmount > 0) ::waitpid(unmount, nullptr, 0);
  }
  ::kill(m_server, SIGTERM);
  ::waitpid(m_server, nullptr, 0);
}

std::string UnpluggableMount::durableFile(const std::string& name, const std::string& bytes) const {
  const std::string file = path(name);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return file;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // A file not wholly written and flushed is removed, so a test finds it missing rather than
  // short.
  if (!written || ::fsync(fd) != 0) ::unlink(file.c_str());
  ::close(fd);
  return file;
}

// The file system takes the creation of these names as a command, and makes no file.
void UnpluggableMount::control(const std::string& name) const {
  // The server acts on the name and then answers EEXIST, so a failed open is the normal outcome
  // here.
  const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace velmora::test
