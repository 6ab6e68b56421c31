// A FIFO named like a movie file: loading it and saving to it never wait for another program to
// open its other end, and the save is refused with a message.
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

}  // namespace
}  // namespace velmora::test
