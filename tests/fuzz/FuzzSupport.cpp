/*
 * Turns raw fuzzer bytes into tag fields, code pages and import sources, and gives the fuzz
 * targets the checks they judge results by. A broken rule ends the process through require. The
 * text checks rest on utf8Sequence, which decodes one character at a time while its callers step
 * through the text. The scratch file is set up on the first call of scratchPath and shared by
 * later inputs of the same process.
 */
#include "FuzzSupport.h"

#include "CodePage.h"
#include "FieldEdits.h"
#include "MovieTag.h"
#include "TagLists.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::fuzz {

// The order of the draws is part of the input format: changing it gives saved inputs another
// meaning.
TagFields TagFields::consume(FuzzedDataProvider& input, std::size_t length) {
  TagFields fields;
  for (std::string* text : {&fields.movie, &fields.author, &fields.year, &fields.comment})
    *text = input.ConsumeRandomLengthString(length);
  // The range includes both ends, hence the size less one.
  fields.genre = input.ConsumeIntegralInRange<int>(0, static_cast<int>(kGenreNames.size()) - 1);
  fields.rating = input.ConsumeIntegralInRange<int>(0, static_cast<int>(kRatingNames.size()) - 1);
  return fields;
}

// Texts pass as C strings, so one with a NUL byte inside is cut there and the tag can hold less
// than these fields do.
void TagFields::setOn(CMovieTag& tag) const {
  tag.SetMovie(movie.c_str());
  tag.SetAuthor(author.c_str());
  tag.SetYear(year.c_str());
  tag.SetComment(comment.c_str());
  tag.SetGenre(formatGenreIndex(genre).c_str());
  tag.SetRating(rating);
}

// The tag is touched only after all the edits pass validation; `problem` is written only on
// failure.
bool applyEdits(const FieldEdits& edits, CMovieTag& tag, std::string& problem) {
  const Expected<FieldEdits::Checked> checked = edits.validate();
  if (!checked) {
    problem = checked.error();
    return false;
  }
  checked->applyTo(tag);
  return true;
}

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

CodePage consumeCodePage(FuzzedDataProvider& input) {
  constexpr std::array<unsigned, 14> kNumbers = {874,  932,  936,  949,  950,  1250, 1251,
                                                 1252, 1253, 1254, 1255, 1256, 1257, 1258};
  // The result is dereferenced unchecked, so the list may hold only numbers that CodePage::of
  // accepts.
  return *CodePage::of(input.PickValueInArray(kNumbers));
}

namespace {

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

}  // namespace

const std::string& scratchPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/velmora-fuzz-XXXXXX";
    require(::mkdtemp(pattern) != nullptr, "cannot make a scratch folder");
    // This first use constructs the static string before the exit handler is registered, so at
    // exit the handler runs before the string is destroyed.
    scratchFolder() = pattern;
    std::atexit(removeScratchFolder);
    return scratchFolder() + "/movie.avi";
  }();
  return path;
}

void writeWhole(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A short write counts as a failure too, so no target goes on with half a file.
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

std::size_t utf8Sequence(std::string_view text, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[0]);
  // 0xC0 and 0xC1 could only start overlong forms, and bytes from 0xF5 up only code points past
  // the last one, so neither is a lead.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                             : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = c << 6 | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  // Refuses overlong forms by the least code point of each length: E0 80 80 decodes to 0, below
  // 0x800. `c` may have been changed even when the result is 0.
  return c < kLeast[length] || c > 0x10FFFF || surrogate ? 0 : length;
}

bool isValidUtf8(std::string_view text) {
  char32_t c = 0;
  for (std::size_t length; !text.empty(); text.remove_prefix(length))
    if ((length = utf8Sequence(text, c)) == 0) return false;
  return true;
}

namespace {
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }
}  // namespace

bool holdsNoControls(std::string_view text) {
  char32_t c = 0;
  for (std::size_t length; !text.empty(); text.remove_prefix(length)) {
    length = utf8Sequence(text, c);
    // Tested only where no sequence starts: in C3 9B the byte belongs to a letter and passes,
    // while C2 9B decodes to U+009B and is caught as a control.
    if (length == 0 && static_cast<unsigned char>(text[0]) == 0x9B) return false;
    if (length != 0 && isControl(c)) return false;
    // Steps over a single malformed byte, so the loop always advances and the text after it is
    // still checked.
    length = length == 0 ? 1 : length;
  }
  return true;
}

ImportReader::Source wholeText(std::string_view text) {
  // The flag lives in the closure: the first call gives the text, even an empty one, and later
  // calls report the end.
  return [text, given = false](std::string& into) mutable {
    if (given) return false;
    given = true;
    into.append(text);
    return true;
  };
}

}  // namespace velmora::fuzz
