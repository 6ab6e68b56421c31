// The note a killed writer leaves (the user.velmora.pending attribute), as the next readers and
// writers take it: believed only for the file and the write it was made for, and only to undo
// what a write cut at a page boundary can have left. The notes here are made by hand, byte for
// byte, as a writer killed in the middle of a tag would have left them.
#include "ToolFixture.h"
#include "UnpluggableMount.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/xattr.h>
#include <vector>

using namespace velmora::test;

namespace {

constexpr const char* kNoteName = "user.velmora.pending";
constexpr std::size_t kBoundaryInTag = 70;  // the tag's bytes before the page boundary
const std::string kData = movieData(4096 - kBoundaryInTag);
const std::string kOld = makeTrailer({"Film", "", "", "aaaaaaaaaaaaaaaa", "", 0});
const std::string kNew = makeTrailer({"Film", "", "", "bbbbbbbbbbbbbbbb", "", 0});
// A write of kNew over kOld cut at the boundary: the comment reads "bbbbbbaaaaaaaaaa".
const std::string kHalf = kNew.substr(0, kBoundaryInTag) + kOld.substr(kBoundaryInTag);

std::string littleEndian(std::uint64_t value) {
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return bytes;
}

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash;
}

struct NoteFields {
  std::uint64_t offset;
  char kind;  // 'A' appended, 'P' in place
  std::size_t before;
  std::string halfWritten;  // what the cut write leaves from `offset` on
  std::size_t fixAt;
  std::string fix;
  std::int64_t secondsBeforeTheWrite = 0;  // when the note was made, before the file's last change
};

struct FileIdentity {
  std::uint64_t device, inode;
  std::int64_t changed;  // nanoseconds
};

FileIdentity identityOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {status.st_dev, status.st_ino, status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec};
}

// The offset, kind, bytes before the boundary, hash of what the cut leaves, device, inode, the
// note's moment (the file's change time just before the write), where the fix goes, the fix.
std::string noteFor(const std::string& path, const NoteFields& fields) {
  const FileIdentity file = identityOf(path);
  const std::int64_t madeAt = file.changed - fields.secondsBeforeTheWrite * 1'000'000'000LL;
  return littleEndian(fields.offset) + fields.kind + static_cast<char>(fields.before) +
         littleEndian(fnv1a(fields.halfWritten)) + littleEndian(file.device) + littleEndian(file.inode) +
         littleEndian(static_cast<std::uint64_t>(madeAt)) + static_cast<char>(fields.fixAt) + fields.fix;
}

bool setNote(const std::string& path, const std::string& note) {
  return ::setxattr(path.c_str(), kNoteName, note.data(), note.size(), 0) == 0;
}

bool hasNote(const std::string& path) { return ::getxattr(path.c_str(), kNoteName, nullptr, 0) >= 0; }

const NoteFields kHalfWriteNote{kData.size(), 'P', kBoundaryInTag, kHalf, 64, "aaaaaa"};

class NoteTest : public ToolFixture {
protected:
  // The file a writer killed half-way through kNew left, with its note.
  std::string halfWritten(const std::string& name, const NoteFields& fields = kHalfWriteNote) {
    const std::string path = file(name, kData + kHalf);
    if (!setNote(path, noteFor(path, fields))) return {};
    return path;
  }

  void SetUp() override {
    const std::string probe = file("probe", "");
    if (!setNote(probe, "x")) GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
  }
};

constexpr const char* kPutBackNote = "put back a tag a killed writer left half-written, as its note says";
constexpr const char* kStaleNote =
    "has a stale note of a half-written tag (made for another file, or the file changed since)";
constexpr const char* kDroppedNote =
    "drop a stale note of a half-written tag (made for another file, or the file changed since)";
constexpr const char* kRefusedNote = "holds a note of a half-written tag (user.velmora.pending) that asks to change";

bool says(const ToolRun& run, const std::string& path, const std::string& text) {
  return run.err.find(path + ": " + text) != std::string::npos;
}

}  // namespace

TEST_F(NoteTest, AHalfWrittenTagIsShownAsItWasAndImportOfThatPutsTheOldTagBack) {
  const std::string path = halfWritten("torn.avi");
  const ToolRun shown = run({"show", "--json", path});
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("\"comment\":\"aaaaaaaaaaaaaaaa\""), std::string::npos) << shown.out;
  EXPECT_TRUE(says(shown, path, "shown as it was before a killed writer half-wrote its tag")) << shown.err;
  const ToolRun imported = run({"import", file("tags.jsonl", shown.out)});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_TRUE(says(imported, path, kPutBackNote)) << imported.err;
  EXPECT_EQ(readFile(path), kData + kOld);
  EXPECT_FALSE(hasNote(path));
}

TEST_F(NoteTest, SetAndRemovePutTheTagBackBeforeTheyChangeIt) {
  const std::string set = halfWritten("set.avi"), removed = halfWritten("removed.avi");
  const ToolRun dry = run({"set", "--dry-run", "-y", "1999", set});
  EXPECT_TRUE(says(dry, set, std::string("would ") + kPutBackNote)) << dry.err;
  EXPECT_NE(dry.out.find("would set year \"\" -> \"1999\""), std::string::npos) << dry.out;
  EXPECT_EQ(readFile(set), kData + kHalf);
  const ToolRun setRun = run({"set", "-y", "1999", set});
  EXPECT_EQ(setRun.status, 0) << setRun.err;
  EXPECT_EQ(readFile(set), kData + makeTrailer({"Film", "", "1999", "aaaaaaaaaaaaaaaa", "", 0}));
  EXPECT_FALSE(hasNote(set));
  const ToolRun removeRun = run({"remove", removed});
  EXPECT_EQ(removeRun.status, 0) << removeRun.err;
  EXPECT_TRUE(says(removeRun, removed, kPutBackNote)) << removeRun.err;
  EXPECT_EQ(readFile(removed), kData);
}

// A copy carries the note with it; a later change to the file makes it another write's. Neither
// may be undone: the note is dropped, and the file is taken as it is.
TEST_F(NoteTest, ANoteOnACopyOrOnAFileChangedSinceIsDroppedAndNothingIsUndone) {
  const std::string original = halfWritten("original.avi");
  const std::string copy = m_dir.path("copy.avi");
  ASSERT_EQ(runCommand({"/usr/bin/env", "cp", "-a", original, copy}).status, 0);
  ASSERT_TRUE(hasNote(copy));
  const std::string archived = m_dir.path("unpacked/original.avi");
  makeFolder(m_dir.path("unpacked"));
  ASSERT_EQ(runCommand({"/usr/bin/env", "tar", "--xattrs", "--xattrs-include=user.*", "-C", m_dir.path(), "-cf",
                        m_dir.path("a.tar"), "original.avi"}).status, 0);
  ASSERT_EQ(runCommand({"/usr/bin/env", "tar", "--xattrs", "--xattrs-include=user.*", "-C", m_dir.path("unpacked"), "-xf",
                        m_dir.path("a.tar")}).status, 0);
  ASSERT_TRUE(hasNote(archived));
  NoteFields early = kHalfWriteNote;
  early.secondsBeforeTheWrite = 60;
  const std::string laterEdit = halfWritten("later.avi", early);
  const std::string otherBytes = halfWritten("other.avi");
  {
    // Another program rewrites the comment after the kill: the note's half-write is gone.
    std::string edited = kData + kHalf;
    edited[kData.size() + 70] = 'z';
    ASSERT_TRUE(setNote(otherBytes, noteFor(otherBytes, kHalfWriteNote)));
    writeFile(otherBytes, edited);
  }
  const std::string otherBefore = readFile(otherBytes);
  for (const std::string& path : {copy, archived, laterEdit, otherBytes}) {
    const std::string before = readFile(path);
    const ToolRun shown = run({"show", "--json", path});
    EXPECT_EQ(shown.status, 0) << path;
    EXPECT_TRUE(says(shown, path, kStaleNote)) << shown.err;
    EXPECT_EQ(shown.out.find("\"comment\":\"aaaaaaaaaaaaaaaa\""), std::string::npos) << path << shown.out;
    const ToolRun set = run({"set", "-y", "1999", path});
    EXPECT_EQ(set.status, 0) << path << set.err;
    EXPECT_TRUE(says(set, path, kDroppedNote)) << set.err;
    std::string expected = before;
    expected.replace(before.size() - 128 + 60, 4, "1999");
    EXPECT_EQ(readFile(path), expected) << path;
    EXPECT_FALSE(hasNote(path)) << path;
  }
  EXPECT_EQ(readFile(original), kData + kHalf);
  EXPECT_NE(otherBefore, kData + kHalf);
}

// Notes that fit the file and the moment, and hash what the file holds, but ask for an undo no
// cut write needs: at the start of the file, cutting data an append never added, past the tag.
TEST_F(NoteTest, ANoteAskingToChangeMoreThanACutWriteCouldIsRefusedAndLeftForTheUser) {
  const std::string small = movieData(100);
  struct Case {
    const char* what;
    std::string bytes;
    NoteFields fields;
  };
  const std::vector<Case> cases{
      {"in place at the file's start", kData + kOld, {0, 'P', kBoundaryInTag, (kData + kOld).substr(0, 128), 0, "XXXXXXXXXXX"}},
      {"cutting a whole untagged file", small, {0, 'A', 100, small, 0, ""}},
      {"a fix past the tag's end", kData + kHalf, {kData.size(), 'P', kBoundaryInTag, kHalf, 120, std::string(20, 'x')}},
      {"a boundary the write never crossed", kData + kHalf, {kData.size(), 'P', 10, kHalf, 64, "aaaaaa"}},
  };
  for (const Case& c : cases) {
    const std::string path = file(std::string("crafted ") + c.what + ".avi", c.bytes);
    ASSERT_TRUE(setNote(path, noteFor(path, c.fields)));
    const ToolRun set = run({"set", "-m", "X", path});
    EXPECT_EQ(set.status, 1) << c.what;
    EXPECT_TRUE(says(set, path, kRefusedNote)) << c.what << set.err;
    EXPECT_EQ(readFile(path), c.bytes) << c.what;
    EXPECT_TRUE(hasNote(path)) << c.what;
    const ToolRun shown = run({"show", path});
    EXPECT_EQ(shown.status, 0) << c.what;
    EXPECT_TRUE(says(shown, path, kRefusedNote)) << c.what << shown.err;
  }
  const std::string garbled = file("garbled.avi", kData + kHalf);
  ASSERT_TRUE(setNote(garbled, "not a note"));
  EXPECT_TRUE(says(run({"remove", garbled}), garbled, kRefusedNote));
  EXPECT_EQ(readFile(garbled), kData + kHalf);
}

// The undo itself fails (the storage is gone as it starts): the file is left as it is, the note
// with it, for the next writer to try again, and the user is told.
TEST_F(NoteTest, AnUndoThatFailsIsReportedAndLeavesTheFileAndTheNoteForTheNextWriter) {
  const UnpluggableMount mount(m_dir.folder("disk"));
  if (!mount.problem().empty()) GTEST_SKIP() << mount.problem();
  const std::string path = mount.durableFile("torn.avi", kData + kHalf);
  ASSERT_TRUE(setNote(path, noteFor(path, kHalfWriteNote)));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::fsync(fd), 0);
  ::close(fd);
  mount.cutAfter(1);
  const ToolRun failed = run({"set", "-y", "1999", path});
  mount.replug();
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(says(failed, path, "cannot undo a half-written tag: Input/output error; not changed")) << failed.err;
  EXPECT_EQ(readFile(path), kData + kHalf);
  EXPECT_TRUE(hasNote(path));
  const ToolRun next = run({"set", "-y", "1999", path});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(readFile(path), kData + makeTrailer({"Film", "", "1999", "aaaaaaaaaaaaaaaa", "", 0}));
}
