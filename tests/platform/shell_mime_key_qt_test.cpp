// Linux only: the part of a file name that decides its MIME type, against the database itself.
#include "shell32/MimeGlobs.h"
#include "shell32/MimeNameKey.h"

#include <QMimeDatabase>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using winapi::MimeNameKey;

TEST(MimeNameKey, KeysFollowTheGlobsThatCanMatch) {
  const MimeNameKey keys(QStringList{"*.avi", "*.gz", "*.tar.gz", "*.C", "*~", "makefile", "readme*", "*.[1-9]"});
  struct Case {
    const char* name;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"clip00042.avi", ".avi"},
      {"Some.Movie.2019.1080p.AVI", ".AVI"},          // case kept: a case-sensitive glob may tell them apart
      {"backup.gz", ".gz"},
      {"backup.tar.gz", ".tar.gz"},                   // a longer ending decides
      {"BACKUP.TAR.GZ", ".TAR.GZ"},
      {"source.C", ".C"},
      {"notes.txt~", ".txt~"},                        // "*~" looks only at the last extension here
      {".hidden", "/.hidden"},                       // "*" needs a character: not the same as "x.hidden"
      {"trailing.", "."},
      {"clip99", ""},                                 // no period and no glob: the default type
      {"draft~", std::nullopt},                       // no period, but "*~" matches
      {"Makefile", std::nullopt},                     // exact names
      {"README", std::nullopt},
      {"readme.avi", std::nullopt},                   // a wildcard glob may beat the extension
      {"page.1", std::nullopt},
      {"caf\xc3\xa9.avi", ".avi"},
      {"\xff\xfe.avi", ".avi"},                       // not UTF-8
      {"MA\xe2\x84\xaa" "EFILE", std::nullopt},       // the Kelvin sign lower-cases to "k"
      {"\xc3\x89t\xc3\xa9.tar.gz", std::nullopt},     // a long ending of a name beyond ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(keys.keyOf(c.name), c.key) << c.name;
}

QStringList databasePatterns(const QMimeDatabase& database) {
  QStringList patterns;
  for (const QMimeType& type : database.allMimeTypes()) patterns += type.globPatterns();
  return patterns;
}

// Names a glob of the database matches, a few ways each: "*" filled in, "?" and classes taken by
// their first character, upper-cased, and given a prefix with periods of its own.
std::vector<std::string> namesFrom(const QStringList& patterns) {
  std::vector<std::string> names = {"clip00042.avi", "Some.Movie.2019.1080p.mkv", "noext", "x.unknownext", "x."};
  const char* fillers[] = {"", "x", "clip", "Some.Movie.2019"};
  for (const QString& pattern : patterns) {
    for (const char* filler : fillers) {
      std::string name;
      const std::string text = pattern.toStdString();
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '*') name += filler;
        else if (text[i] == '?') name += 'q';
        else if (text[i] == '[' && text.find(']', i) != std::string::npos) {
          name += text[i + 1] == '!' ? 'z' : text[i + 1];
          i = text.find(']', i);
        } else name += text[i];
      }
      names.push_back(name);
      names.push_back("other." + name);
      names.push_back(QString::fromStdString(name).toUpper().toStdString());
    }
  }
  return names;
}

std::string typeOf(const QMimeDatabase& database, const std::string& name) {
  return database.mimeTypeForFile(QString::fromUtf8(name), QMimeDatabase::MatchExtension).name().toStdString();
}

// Every name that shares a key must get the type of the first name with it, whatever the database
// installed here holds: that is what lets one look-up serve them all.
TEST(MimeNameKey, NamesWithOneKeyGetOneTypeFromTheDatabase) {
  const QMimeDatabase database;
  const MimeNameKey keys(winapi::mimeGlobPatterns(database));
  const QStringList patterns = databasePatterns(database);
  ASSERT_FALSE(patterns.isEmpty());
  std::map<std::string, std::pair<std::string, std::string>> firstByKey;  // key -> name, type
  std::set<std::string> keyed;
  for (const std::string& name : namesFrom(patterns)) {
    const std::optional<std::string> key = keys.keyOf(name);
    if (!key) continue;
    keyed.insert(*key);
    const std::string type = typeOf(database, name);
    const auto [first, inserted] = firstByKey.emplace(*key, std::make_pair(name, type));
    if (!inserted) {
      EXPECT_EQ(type, first->second.second) << name << " and " << first->second.first << " share " << *key;
    }
  }
  EXPECT_GT(keyed.size(), 100u);  // the table really groups names
}

TEST(MimeNameKey, DatabaseGlobsOfWholeNamesGiveNoKey) {
  const QMimeDatabase database;
  const MimeNameKey keys(winapi::mimeGlobPatterns(database));
  for (const QString& pattern : databasePatterns(database)) {
    const std::string text = pattern.toStdString();
    if (text.find_first_of("*?[") == std::string::npos) {
      EXPECT_EQ(keys.keyOf(text), std::nullopt) << text;
    }
  }
}

// The files read instead of asking the database must hold every glob the database knows.
TEST(MimeGlobs, HoldEveryPatternOfTheDatabase) {
  const QMimeDatabase database;
  QSet<QString> read;
  for (const QString& pattern : winapi::mimeGlobPatterns(database)) read.insert(pattern.toLower());
  for (const QString& pattern : databasePatterns(database)) EXPECT_TRUE(read.contains(pattern.toLower())) << pattern.toStdString();
}

}  // namespace
