// Arbitrary file endings through load, set, save, load; any broken expectation aborts.
#include "FuzzSupport.h"
#include "MovieTag.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>

namespace {

using velmora::fuzz::require;

constexpr const char kMagic[] = "KELMTAG";

// The size test comes first because the subtraction would wrap on a shorter file.
bool endsWithMagic(const std::string& bytes) { return bytes.size() >= 7 && bytes.compare(bytes.size() - 7, 7, kMagic) == 0; }

// A field read from the file: its bytes up to the first NUL.
std::string textAt(const std::string& trailer, std::size_t offset, std::size_t width) {
  // A text that fills its field has no NUL, so the width bounds the search.
  return std::string(trailer.c_str() + offset, ::strnlen(trailer.c_str() + offset, width));
}

void checkLoaded(const CMovieTag& tag, const std::string& file) {
  const bool tagged = endsWithMagic(file);
  require(tag.HasTag() == tagged, "magic detection");
  // The magic alone makes a file tagged, but 7 to 127 bytes cannot hold a whole trailer, so the
  // fields must then be empty as for an untagged file.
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
  // The rating byte is read as signed: FF gives -1.
  require(tag.GetRating() == static_cast<signed char>(trailer[115]), "rating");
}

// What Save must put in the file: each buffer at its full width, then rating, zeros, magic.
std::string expectedTrailer(const CMovieTag& tag) {
  std::string trailer;
  // Each append copies the full width, past any NUL, so bytes left behind a shorter text count as
  // well. The widths, rating, zeros and magic add up to 115 + 1 + 5 + 7 = 128.
  trailer.append(tag.GetMovie(), 32).append(tag.GetAuthor(), 28).append(tag.GetYear(), 4);
  trailer.append(tag.GetComment(), 48).append(tag.GetGenre(), 3);
  trailer += static_cast<char>(tag.GetRating() & 0xFF);
  trailer.append(5, '\0').append(kMagic, 7);
  return trailer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The limits of 40, 60 and 5 exceed the field widths of 32, 48 and 3, so the setters also meet
  // texts they must cut.
  const std::string movie = input.ConsumeRandomLengthString(40);
  const std::string comment = input.ConsumeRandomLengthString(60);
  const std::string genre = input.ConsumeRandomLengthString(5);
  const int rating = input.ConsumeIntegral<int>();
  // Drawn last, since it uses up the input.
  const std::string file = input.ConsumeRemainingBytesAsString();
  const std::string& path = velmora::fuzz::scratchPath();
  velmora::fuzz::writeWhole(path, file);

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
  const std::string after = velmora::fuzz::readWhole(path);
  if (tagged && file.size() < 128) {
    require(saved == 0 && after == file, "short tagged file must stay as it was");
    return 0;
  }
  require(saved == 1, "save result");
  // An old trailer is replaced, a missing one appended: 300 bytes stay 300 when tagged and become
  // 428 when not.
  require(after == file.substr(0, file.size() - (tagged ? 128 : 0)) + expectedTrailer(tag), "saved bytes");

  CMovieTag again;
  again.Load(path.c_str());
  checkLoaded(again, after);
  // Only the low byte of the rating survives the file: 200 comes back as -56.
  require(std::strcmp(again.GetMovie(), tag.GetMovie()) == 0 && again.GetRating() == static_cast<signed char>(rating),
          "reloaded fields");
  return 0;
}
