// Arbitrary file endings through load, set, save, load; any broken expectation aborts.
#include "MovieTag.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char kMagic[] = "KELMTAG";

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "round trip broken: %s\n", what);
  std::abort();
}

std::string& scratchFolder() {
  static std::string folder;
  return folder;
}

// libFuzzer ends the run with exit(), so the folder goes with the process; after a crash it
// stays, with the input that caused it.
void removeScratchFolder() {
  ::unlink((scratchFolder() + "/movie.avi").c_str());
  ::rmdir(scratchFolder().c_str());
}

const std::string& scratchPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/velmora-fuzz-XXXXXX";
    require(::mkdtemp(pattern) != nullptr, "cannot make a scratch folder");
    scratchFolder() = pattern;
    std::atexit(removeScratchFolder);
    return scratchFolder() + "/movie.avi";
  }();
  return path;
}

void writeWhole(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  require(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  ::close(fd);
}

std::string readWhole(const std::string& path) {
  std::string bytes;
  char chunk[4096];
  const int fd = ::open(path.c_str(), O_RDONLY);
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
  ::close(fd);
  return bytes;
}

bool endsWithMagic(const std::string& bytes) { return bytes.size() >= 7 && bytes.compare(bytes.size() - 7, 7, kMagic) == 0; }

// A field read from the file: its bytes up to the first NUL.
std::string textAt(const std::string& trailer, std::size_t offset, std::size_t width) {
  return std::string(trailer.c_str() + offset, ::strnlen(trailer.c_str() + offset, width));
}

void checkLoaded(const CMovieTag& tag, const std::string& file) {
  const bool tagged = endsWithMagic(file);
  require(tag.HasTag() == tagged, "magic detection");
  if (!tagged || file.size() < 128) {
    require(!*tag.GetMovie() && !*tag.GetComment() && !*tag.GetGenre() && tag.GetRating() == 0, "cleared fields");
    return;
  }
  const std::string trailer = file.substr(file.size() - 128);
  require(tag.GetMovie() == textAt(trailer, 0, 32), "movie");
  require(tag.GetAuthor() == textAt(trailer, 32, 28), "author");
  require(tag.GetYear() == textAt(trailer, 60, 4), "year");
  require(tag.GetComment() == textAt(trailer, 64, 48), "comment");
  require(tag.GetGenre() == textAt(trailer, 112, 3), "genre");
  require(tag.GetRating() == static_cast<signed char>(trailer[115]), "rating");
}

// What Save must put in the file: each buffer at its full width, then rating, zeros, magic.
std::string expectedTrailer(const CMovieTag& tag) {
  std::string trailer;
  trailer.append(tag.GetMovie(), 32).append(tag.GetAuthor(), 28).append(tag.GetYear(), 4);
  trailer.append(tag.GetComment(), 48).append(tag.GetGenre(), 3);
  trailer += static_cast<char>(tag.GetRating() & 0xFF);
  trailer.append(5, '\0').append(kMagic, 7);
  return trailer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string movie = input.ConsumeRandomLengthString(40);
  const std::string comment = input.ConsumeRandomLengthString(60);
  const std::string genre = input.ConsumeRandomLengthString(5);
  const int rating = input.ConsumeIntegral<int>();
  const std::string file = input.ConsumeRemainingBytesAsString();
  const std::string& path = scratchPath();
  writeWhole(path, file);

  CMovieTag tag;
  require(tag.Load(path.c_str()) == 1, "load result");
  checkLoaded(tag, file);
  tag.SetMovie(movie.c_str());
  tag.SetComment(comment.c_str());
  tag.SetGenre(genre.c_str());
  tag.SetRating(rating);
  require(std::strlen(tag.GetMovie()) <= 32 && std::strlen(tag.GetGenre()) <= 3, "setter bounds");

  const bool tagged = endsWithMagic(file);
  const int saved = tag.Save(nullptr);
  const std::string after = readWhole(path);
  if (tagged && file.size() < 128) {
    require(saved == 0 && after == file, "short tagged file must stay as it was");
    return 0;
  }
  require(saved == 1, "save result");
  require(after == file.substr(0, file.size() - (tagged ? 128 : 0)) + expectedTrailer(tag), "saved bytes");

  CMovieTag again;
  again.Load(path.c_str());
  checkLoaded(again, after);
  require(std::strcmp(again.GetMovie(), tag.GetMovie()) == 0 && again.GetRating() == static_cast<signed char>(rating),
          "reloaded fields");
  return 0;
}
