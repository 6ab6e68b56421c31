// A tagged file's record as `show` prints it, read back as `import` reads it, gives the same tag:
// in JSON Lines and in an array always, in CSV whenever the printer says the row holds the exact bytes.
#include "CodePage.h"
#include "FuzzSupport.h"
#include "ImportReader.h"
#include "MovieTag.h"
#include "TagPrinter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

using velmora::fuzz::require;
using velmora::fuzz::TagFields;

// Only a load marks a record tagged: the trailer goes to a file and comes back.
void loadTagged(CMovieTag& tag, const TagFields& fields) {
  const std::string& path = velmora::fuzz::scratchPath();
  velmora::fuzz::writeWhole(path, "");
  fields.setOn(tag);
  require(tag.Save(path.c_str()) == 1 && tag.Load(nullptr) == 1 && tag.HasTag(), "a tagged scratch file");
}

void checkReadBack(const std::string& records, const std::string& path, CMovieTag& tag) {
  velmora::ImportReader reader(velmora::fuzz::wholeText(records));
  velmora::ImportRecord record;
  const velmora::Expected<bool> read = reader.next(record);
  require(read && *read, "a printed record is read without an error");
  require(record.path == path, "the path comes back");
  CMovieTag back;
  std::string error;
  require(velmora::fuzz::applyEdits(record.edits, back, error), "the fields read back are valid");
  require(back.trailerBytes() == tag.trailerBytes(), "the fields come back");
  const velmora::Expected<bool> after = reader.next(record);
  require(after && !*after, "one record per file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string path = input.ConsumeRandomLengthString(64);
  const TagFields fields = TagFields::consume(input, 64);
  const velmora::CodePage codePage = velmora::fuzz::consumeCodePage(input);
  if (path.empty() || path.find('\0') != std::string::npos) return 0;  // no file has such a name
  CMovieTag tag;
  loadTagged(tag, fields);

  std::string json;
  require(velmora::TagPrinter(json, velmora::TagPrinter::Format::Json, codePage).print(path.c_str(), tag), "JSON is exact");
  require(json.find('\n') == json.size() - 1, "a JSON record is one line");
  checkReadBack(json, path, tag);
  checkReadBack("[\n  " + json + "]\n", path, tag);  // as `jq -s` gathers records

  std::string csv = velmora::TagPrinter::csvHeader();
  if (velmora::TagPrinter(csv, velmora::TagPrinter::Format::Csv, codePage).print(path.c_str(), tag)) checkReadBack(csv, path, tag);
  return 0;
}
