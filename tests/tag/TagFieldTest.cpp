// The field table against the trailer: each row's accessors must reach the bytes at its place.
#include "TagField.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using velmora::test::makeTrailer;

namespace {

std::string trailerOf(CMovieTag& tag) {
  const TrailerBytes bytes = tag.trailerBytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// A row with another field's accessor or place would move one value onto the wrong bytes.
TEST(TagField, EachRowWritesItsOwnBytesAndNoOthers) {
  const struct {
    FieldId id;
    const char* text;  // for a listed field, a name its row resolves
    std::string expected;
  } cases[] = {
      {FieldId::Movie, "M", makeTrailer({"M", "", "", "", "", 0})},
      {FieldId::Author, "A", makeTrailer({"", "A", "", "", "", 0})},
      {FieldId::Year, "1999", makeTrailer({"", "", "1999", "", "", 0})},
      {FieldId::Comment, "C", makeTrailer({"", "", "", "C", "", 0})},
      {FieldId::Genre, "western", makeTrailer({"", "", "", "", "021", 0})},
      {FieldId::Rating, "Nc-17", makeTrailer({"", "", "", "", "", 5})},
  };
  for (const auto& c : cases) {
    const TagField& field = tagField(c.id);
    CMovieTag tag;
    if (field.isListed())
      field.setListNumber(tag, field.find(c.text));
    else
      (tag.*field.setText)(c.text);
    EXPECT_EQ(trailerOf(tag), c.expected) << field.name;
  }
}

TEST(TagField, ListedFieldsReadBackTheirNumbersAndNames) {
  const TagField &genre = tagField(FieldId::Genre), &rating = tagField(FieldId::Rating);
  CMovieTag tag;
  genre.setListNumber(tag, 7);
  rating.setListNumber(tag, 3);
  EXPECT_STREQ(tag.GetGenre(), "007");
  EXPECT_EQ(genre.listNumber(tag), 7);
  EXPECT_EQ(rating.listNumber(tag), 3);
  EXPECT_STREQ(genre.nameOf(1), "Action/Adventure");
  EXPECT_STREQ(rating.nameOf(5), "NC-17");
  EXPECT_EQ(genre.nameOf(22), nullptr);
  EXPECT_EQ(genre.nameOf(-1), nullptr);
  EXPECT_EQ(rating.nameOf(6), nullptr);
  EXPECT_EQ(genre.find("action/adventure"), 1);
  EXPECT_EQ(genre.find("Act"), -1);
  EXPECT_EQ(tagField(FieldId::Movie).find("Action"), -1);  // a text field has no list
}

TEST(TagField, NamesFindTheirRowsAndTheFormOrderIsTheEditors) {
  for (const TagField& field : kTagFields) EXPECT_EQ(findTagField(field.name), &field);
  EXPECT_EQ(findTagField("Movie"), nullptr);
  EXPECT_EQ(findTagField("path"), nullptr);
  std::string order;
  for (const TagField* field : kFormOrder) order += std::string(field->label) + " ";
  EXPECT_EQ(order, "Movie Author Year Genre Rating Comment ");
}
