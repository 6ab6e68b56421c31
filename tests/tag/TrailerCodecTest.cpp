// The 128 bytes alone, without files.
#include "TagLists.h"
#include "TestFiles.h"
#include "TrailerCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace velmora;
using velmora::test::makeTrailer;
using velmora::test::TrailerFields;

namespace {

// Buffers laid out like the record's, each one byte wider than its field.
struct Buffers {
  // The extra byte starts as zero and lies outside the stored field, so even a text that fills its
  // whole width can be compared as a C string.
  char movie[kMovieWidth + 1]{}, author[kAuthorWidth + 1]{}, year[kYearWidth + 1]{}, comment[kCommentWidth + 1]{},
      genre[kGenreWidth + 1]{};
  int rating = 0;
  // parseTrailer writes through these references and renderTrailer reads through them, so this
  // object must outlive their use.
  TagFieldRefs refs() {
    return {{textField<FieldId::Movie>(movie), textField<FieldId::Author>(author), textField<FieldId::Year>(year),
             textField<FieldId::Comment>(comment), textField<FieldId::Genre>(genre)},
            &rating};
  }
};

TrailerBytes bytesOf(const std::string& text) {
  TrailerBytes bytes{};
  // Copies a whole trailer whatever the text's length, so the text must hold at least that many
  // bytes.
  std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

std::string textOf(const TrailerBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(TrailerCodec, ParsesEveryFieldAtItsOffset) {
  Buffers b;
  parseTrailer(bytesOf(makeTrailer({"Night Train", "A. Author", "1999", "a comment", "007", 3})), b.refs());
  EXPECT_STREQ(b.movie, "Night Train");
  EXPECT_STREQ(b.author, "A. Author");
  EXPECT_STREQ(b.year, "1999");
  EXPECT_STREQ(b.comment, "a comment");
  EXPECT_STREQ(b.genre, "007");
  EXPECT_EQ(b.rating, 3);
}

TEST(TrailerCodec, FullWidthTextsHaveNoTerminatorInTheFile) {
  // At 32, 28 and 48 characters no zero separates a field from the next one; a parser that looked
  // for a terminator would run from the movie into the author.
  const std::string movie(32, 'M'), author(28, 'A'), comment(48, 'C');
  Buffers b;
  parseTrailer(bytesOf(makeTrailer({movie, author, "2024", comment, "021", 5})), b.refs());
  EXPECT_EQ(b.movie, movie);
  EXPECT_EQ(b.author, author);
  EXPECT_EQ(b.comment, comment);
  EXPECT_STREQ(b.year, "2024");
  EXPECT_EQ(textOf(renderTrailer(b.refs())), makeTrailer({movie, author, "2024", comment, "021", 5}));
}

TEST(TrailerCodec, RatingIsASignedByte) {
  // The stored byte 0xFF means -1 and 0x80 means -128. Rendered bytes are unsigned, so the way
  // back is compared with the stored value, not with the rating.
  for (const auto& [stored, expected] : {std::pair{0xFF, -1}, {0x80, -128}, {0x7F, 127}, {0x05, 5}}) {
    Buffers b;
    parseTrailer(bytesOf(makeTrailer({"", "", "", "", "", stored})), b.refs());
    EXPECT_EQ(b.rating, expected) << stored;
    EXPECT_EQ(renderTrailer(b.refs())[115], stored) << stored;
  }
}

TEST(TrailerCodec, ForeignControlBytesSurviveTheRoundTrip) {
  // Newlines, CR LF and 0x1A in the middle of fields must neither end nor shorten them.
  std::string trailer = makeTrailer({"line\none", "cr\r\nlf", "\x1a" "99", "eof\x1a" "after", "0\n1", 0x0A});
  trailer[20] = '\x1a';  // behind the movie's terminator: kept as well
  Buffers b;
  parseTrailer(bytesOf(trailer), b.refs());
  // All 32 bytes are compared, since a C string comparison would stop at the terminator in
  // position 8 and miss the byte planted at 20.
  EXPECT_EQ(std::string(b.movie, 32), trailer.substr(0, 32));
  EXPECT_STREQ(b.author, "cr\r\nlf");
  EXPECT_STREQ(b.year, "\x1a" "99");
  EXPECT_STREQ(b.comment, "eof\x1a" "after");
  EXPECT_EQ(std::string(b.genre, 3), std::string("0\n1"));
  EXPECT_EQ(b.rating, 10);
  EXPECT_EQ(textOf(renderTrailer(b.refs())), trailer);
}

TEST(TrailerCodec, RenderWritesWholeBuffersThenZerosAndMagic) {
  Buffers b;
  // The count of 29 takes in the zero inside the literal and the one that ends it: 5 + 1 + 22 + 1.
  std::memcpy(b.movie, "Short\0tail of an older title", 29);
  b.rating = -1;
  const TrailerBytes bytes = renderTrailer(b.refs());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 29), std::string("Short\0tail of an older title", 29));
  EXPECT_EQ(bytes[115], 0xFF);
  // Offsets 116 to 120 are the five zeros between the rating and the magic, which fills 121 to
  // 127.
  EXPECT_EQ(textOf(bytes).substr(116), std::string(5, '\0') + "KELMTAG");
}

TEST(TrailerCodec, MagicMustEndTheTail) {
  const auto ends = [](const std::string& s) {
    return endsWithMagic(reinterpret_cast<const unsigned char*>(s.data()), s.size());
  };
  EXPECT_TRUE(ends("KELMTAG"));
  EXPECT_TRUE(ends("anything before KELMTAG"));
  // Six bytes are fewer than the magic itself, so the length has to be checked before the
  // comparison reaches back from the end.
  EXPECT_FALSE(ends("ELMTAG"));
  EXPECT_FALSE(ends("KELMTAG\n"));
  EXPECT_FALSE(ends("kelmtag"));
  EXPECT_FALSE(ends(""));
}

TEST(TagLists, OrderIsTheFileFormat) {
  // A trailer keeps the genre and the rating as numbers, so moving an entry would give existing
  // files another genre or rating.
  ASSERT_EQ(kGenreNames.size(), 22u);
  ASSERT_EQ(kRatingNames.size(), 6u);
  // The two places where the list is not alphabetical.
  EXPECT_STREQ(kGenreNames[2], "Adventure");
  EXPECT_STREQ(kGenreNames[3], "Adult");
  EXPECT_STREQ(kGenreNames[15], "Mystery");
  EXPECT_STREQ(kGenreNames[16], "MusicVideo");
  EXPECT_STREQ(kGenreNames[21], "Western");
  EXPECT_STREQ(kRatingNames[3], "PG-13");
}

TEST(TagLists, GenreTextPadsToThreeDigits) {
  EXPECT_EQ(formatGenreIndex(0), "000");
  EXPECT_EQ(formatGenreIndex(7), "007");
  EXPECT_EQ(formatGenreIndex(21), "021");
  EXPECT_EQ(formatGenreIndex(100), "100");
  // The sign takes the place of a digit, which makes four characters for a field of three.
  EXPECT_EQ(formatGenreIndex(-1), "00-1");
  // Read back as atoi does: "00-" (what the trailer keeps of "00-1") selects genre 0.
  EXPECT_EQ(genreIndexOf("00-"), 0);
  EXPECT_EQ(genreIndexOf(" 12"), 12);
  EXPECT_EQ(genreIndexOf("abc"), 0);
}
