// The locked read-modify-write as the editor uses it: a short bound on another writer's lock and
// a distinct outcome when the bound passes.
#include "TagUpdate.h"
#include "TestFiles.h"
#include "TrailerBytesOf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace velmora::test;
using velmora::TagReading;
using velmora::TagUpdate;
using velmora::WriteResult;

namespace {

}  // namespace

TEST(TagUpdate, ALockHeldPastAShortWaitIsItsOwnOutcomeAndChangesNothing) {
  TempFolder dir;
  const std::string path = dir.file("f.avi", movieData(100));
  const std::string trailer = makeTrailer({"New", "", "", "", "", 0});
  auto holder = std::make_unique<TagUpdate>(path.c_str());  // another writer, between its read and its write
  bool told = false;
  const auto start = std::chrono::steady_clock::now();
  TagUpdate waiter(path.c_str(), TagUpdate::Times::Change, {std::chrono::milliseconds(100), [&] { told = true; }});
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(waiter.reading().status(), TagReading::Status::Locked);
  EXPECT_EQ(waiter.write(trailerBytesOf(trailer)), WriteResult::Kind::Locked);
  EXPECT_FALSE(told);  // too short a wait to be worth a word
  EXPECT_EQ(readFile(path), movieData(100));
  holder.reset();  // the lock goes with it
  TagUpdate next(path.c_str(), TagUpdate::Times::Change, {std::chrono::milliseconds(0), {}});
  EXPECT_EQ(next.reading().status(), TagReading::Status::Untagged);
  EXPECT_EQ(next.write(trailerBytesOf(trailer)), WriteResult::Kind::Done);
  EXPECT_EQ(readFile(path), movieData(100) + trailer);
}
