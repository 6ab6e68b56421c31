// Whether a file may be saved at all is the tag core's to say, the same for every writer and
// every user: a read-only file is refused and left byte for byte, root included.
#include "MovieTag.h"
#include "TagUpdate.h"
#include "TestFiles.h"
#include "TrailerBytesOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velmora::test;
using velmora::SaveRefusal;
using velmora::TagUpdate;
using velmora::WriteResult;

namespace {

struct Writer {
  const char* name;
  std::function<bool(const std::string& path)> saves;  // true when the writer says it changed the file
};

const Writer kWriters[] = {
    {"CMovieTag::Save",
     [](const std::string& path) {
       CMovieTag tag;
       tag.Load(path.c_str());
       tag.SetMovie("Changed");
       return tag.Save(nullptr) == 1;
     }},
    {"TagUpdate::write",
     [](const std::string& path) {
       TagUpdate update(path.c_str());
       EXPECT_EQ(update.refusal(), SaveRefusal::ReadOnly);
       const WriteResult result = update.write(trailerBytesOf(makeTrailer({"Changed", "", "", "", "000", 0})));
       EXPECT_EQ(result, WriteResult::Kind::ReadOnly);
       return result == WriteResult::Kind::Done;
     }},
    {"TagUpdate::remove",
     [](const std::string& path) {
       TagUpdate update(path.c_str());
       const WriteResult result = update.remove();
       EXPECT_EQ(result, WriteResult::Kind::ReadOnly);
       return result == WriteResult::Kind::Done;
     }},
};

}  // namespace

// Run as root this is the case that matters: root may open the file for writing, and must not.
TEST(SaveRefusal, AReadOnlyFileIsRefusedByEveryWriterAndLeftAsItWas) {
  for (const Writer& writer : kWriters) {
    TempFolder dir;
    const std::string original = movieData(100) + makeTrailer({"Kept", "", "", "", "000", 0});
    const std::string path = dir.file("movie.avi", original);
    makeReadOnly(path);
    EXPECT_FALSE(writer.saves(path)) << writer.name;
    EXPECT_EQ(readFile(path), original) << writer.name;
  }
}

TEST(SaveRefusal, AReadingTellsAReadOnlyFileFromAWritableOne) {
  TempFolder dir;
  const std::string writable = dir.file("writable.avi", movieData(10));
  const std::string readOnly = dir.file("read-only.avi", movieData(10));
  makeReadOnly(readOnly);
  EXPECT_EQ(velmora::TagReading::ofPath(writable.c_str()).saveRefusal(), SaveRefusal::None);
  EXPECT_EQ(velmora::TagReading::ofPath(readOnly.c_str()).saveRefusal(), SaveRefusal::ReadOnly);
  TagUpdate update(writable.c_str());
  EXPECT_EQ(update.refusal(), SaveRefusal::None);
  EXPECT_EQ(update.write(trailerBytesOf(makeTrailer({"New", "", "", "", "000", 0}))), WriteResult::Kind::Done);
}
