// Files another program holds: a FIFO named like a movie file, whose loading and saving never wait
// for another program to open its other end, and a file under another program's lock, which a
// save waits for only a short while. Each refusal is a message, and the form keeps the edit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "EditorFixture.h"
#include "Resource.h"

namespace velmora::test {
namespace {

// Opens the FIFO's writing end once a generous while has passed, which frees a reader stuck in
// open, and says whether it had to.
class FifoRescuer {
public:
  explicit FifoRescuer(std::string path) : m_path(std::move(path)), m_thread([this] { run(); }) {}
  ~FifoRescuer() {
    m_done = true;
    m_thread.join();
  }
  bool rescued() const { return m_rescued; }

private:
  void run() {
    const auto start = std::chrono::steady_clock::now();
    while (!m_done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) continue;
      const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);  // ENXIO while no one reads
      if (fd < 0) continue;
      m_rescued = true;
      ::close(fd);
    }
  }

  std::string m_path;
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_rescued{false};
  std::thread m_thread;
};

using SpecialFileTest = EditorFixture;

TEST_F(SpecialFileTest, AFifoLoadsAsUntaggedAndItsSaveIsRefusedWithoutWaiting) {
  const std::string fifo = desktopFile("pipe.avi");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  FifoRescuer rescuer(fifo);
  selectDesktopEntry(kTaggedFile);
  selectDesktopEntry("pipe.avi");
  EXPECT_EQ(text(IDC_MOVIE), "");
  EXPECT_FALSE(haveTagChecked());
  replaceText(IDC_MOVIE, "Piped");
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  EXPECT_FALSE(rescuer.rescued()) << "the editor waited for the FIFO's writer";
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "pipe.avi is not a regular file.");
  EXPECT_EQ(message->caption, "Error");
  EXPECT_EQ(text(IDC_MOVIE), "Piped");
  struct stat status {};
  ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Another program's lock, taken as file servers and editors take one: on its own open of the file.
class LockHolder {
public:
  explicit LockHolder(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR)) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    m_held = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &whole) == 0;
  }
  ~LockHolder() {
    if (m_fd >= 0) ::close(m_fd);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool held() const { return m_held; }

private:
  int m_fd;
  bool m_held = false;
};

TEST_F(SpecialFileTest, ASaveGivesUpOnALockNeverReleasedAndSaysSo) {
  selectDesktopEntry(kTaggedFile);
  const std::string before = trailerOf(kTaggedFile);
  LockHolder lock(desktopFile(kTaggedFile));
  ASSERT_TRUE(lock.held());
  replaceText(IDC_MOVIE, "Locked Out");
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, std::string(kTaggedFile) + " is locked by another program.");
  EXPECT_EQ(message->caption, "Error");
  EXPECT_EQ(text(IDC_MOVIE), "Locked Out");
  EXPECT_EQ(trailerOf(kTaggedFile), before);
}

}  // namespace
}  // namespace velmora::test
