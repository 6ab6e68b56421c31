// A killed writer's note: what it can hold survives its encoding, and only undos within the
// bytes a write cut at a page boundary can have touched stay in bounds.
#include "NoteRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velmora::NoteRecord;
using Kind = NoteRecord::Kind;

namespace {

NoteRecord record(std::int64_t offset, Kind kind, std::size_t before, std::size_t fixAt, std::string fix) {
  NoteRecord note;
  note.offset = offset;
  note.kind = kind;
  note.before = before;
  note.fixAt = fixAt;
  note.fix = std::move(fix);
  return note;
}

}  // namespace

TEST(NoteRecord, EveryFieldSurvivesItsEncodingAndOtherBytesAreNoNote) {
  NoteRecord note = record(0x0102030405060708, Kind::InPlace, 70, 64, std::string("a\0b", 3));
  note.hash = 0xfedcba9876543210u;
  note.file = {0x1122334455667788u, 42};
  note.madeAt = 1'700'000'000'123'456'789;
  const std::optional<NoteRecord> back = NoteRecord::decode(note.encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->offset, note.offset);
  EXPECT_EQ(back->kind, note.kind);
  EXPECT_EQ(back->before, note.before);
  EXPECT_EQ(back->hash, note.hash);
  EXPECT_EQ(back->file, note.file);
  EXPECT_EQ(back->madeAt, note.madeAt);
  EXPECT_EQ(back->fixAt, note.fixAt);
  EXPECT_EQ(back->fix, note.fix);
  std::string otherKind = note.encode();
  otherKind[8] = 'p';  // the kind letter of notes that named no file
  for (const std::string& bytes : {std::string(), std::string("short"), otherKind})
    EXPECT_FALSE(NoteRecord::decode(bytes)) << bytes.size();
}

TEST(NoteRecord, OnlyAnUndoAtTheBoundaryTheWriteCrossedAndWithinTheTagStaysInBounds) {
  const struct {
    const char* what;
    NoteRecord note;
    bool inBounds;
  } cases[] = {
      {"an append cut at the boundary", record(4096 - 100, Kind::Appended, 100, 0, ""), true},
      {"a tag in place cut at the boundary", record(2 * 4096 - 70, Kind::InPlace, 70, 64, "aaaaaa"), true},
      {"a fix that ends at the tag's end", record(4096 - 70, Kind::InPlace, 70, 120, "12345678"), true},
      {"an append from the file's start", record(0, Kind::Appended, 100, 0, ""), false},
      {"in place at the file's start", record(0, Kind::InPlace, 70, 0, "x"), false},
      {"a boundary the write did not cross", record(4096 - 70, Kind::InPlace, 10, 0, "x"), false},
      {"a fix past the tag's end", record(4096 - 70, Kind::InPlace, 70, 120, "123456789"), false},
      {"an append that writes", record(4096 - 100, Kind::Appended, 100, 0, "x"), false},
      {"in place with nothing to put back", record(4096 - 70, Kind::InPlace, 70, 0, ""), false},
      {"a negative offset", record(-70, Kind::InPlace, 70, 0, "x"), false},
      {"no byte before the boundary", record(4096, Kind::Appended, 0, 0, ""), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.note.staysInBounds(), c.inBounds) << c.what;
}
