// A Save goes through one stack of file calls: the tag core opens the file once and asks, under
// its lock, whether it may be saved. Counted with inotify, which sees every open of the file.
#include <sys/inotify.h>
#include <unistd.h>

#include "EditorFixture.h"
#include "Resource.h"

namespace velmora::test {
namespace {

// Counts the opens of one file from its construction on. inotify merges an event into the same
// event just before it, so the closes are watched too: they keep one open apart from the next.
class OpenCounter {
public:
  explicit OpenCounter(const std::string& path)
      : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        m_watch(::inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE)) {}
  ~OpenCounter() { ::close(m_fd); }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  bool watching() const { return m_watch >= 0; }
  int opens() const {
    int count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(m_fd, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        count += (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count;
  }

private:
  int m_fd;
  int m_watch;
};

using SaveOpensTest = EditorFixture;

// The read-only file is refused as root too, where its open for writing succeeds.
TEST_F(SaveOpensTest, ASaveOpensTheFileOnceWhetherItWritesOrIsRefused) {
  const struct {
    const char* file;
    const char* message;  // nullptr: saved
  } cases[] = {{kTaggedFile, nullptr}, {kLockedFile, "File is read only"}};
  for (const auto& c : cases) {
    const std::string before = readFile(desktopFile(c.file));
    selectDesktopEntry(c.file);
    replaceText(IDC_COMMENT, "once");
    const OpenCounter counter(desktopFile(c.file));
    ASSERT_TRUE(counter.watching()) << c.file;
    const auto message = clickExpectingMessage(IDC_SAVETAG);
    EXPECT_EQ(counter.opens(), 1) << c.file;
    if (c.message) {
      ASSERT_NE(message, nullptr) << c.file;
      EXPECT_EQ(message->text, c.message);
      EXPECT_EQ(readFile(desktopFile(c.file)), before);
    } else {
      EXPECT_EQ(message, nullptr) << c.file;
      EXPECT_NE(readFile(desktopFile(c.file)), before);
    }
  }
}

}  // namespace
}  // namespace velmora::test
