#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace velmora::test {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test, read-only and locked entries included.
class TempFolder {
public:
  static constexpr char kSeparator = test::kSeparator;

  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  // `name` may hold '/' between folder names; the result uses the system's own separator.
  std::string path(const std::string& name) const;
  std::string operator/(const std::string& name) const { return path(name); }
  // These make what they name and return its path.
  std::string file(const std::string& name, const std::string& bytes = "") const;
  std::string folder(const std::string& name) const;

private:
  std::string m_path;
};

// The six fields of a trailer; texts are placed as given, shorter ones padded with zeros.
struct TrailerFields {
  std::string movie;
  std::string author;
  std::string year;
  std::string comment;
  std::string genre;
  int rating = 0;
};

// 128 bytes built from literal offsets, independent of the code under test.
std::string makeTrailer(const TrailerFields& fields);

// Some bytes that no trailer test would mistake for its own: every value, in a shifting order,
// after an AVI's first 12 bytes where the size leaves room for them.
std::string movieData(std::size_t size);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
std::int64_t fileSize(const std::string& path);
bool exists(const std::string& path);  // true for a dangling link, too
void makeFolder(const std::string& path);
// What a folder holds, by name; folders below it are not looked into.
std::map<std::string, std::string> folderContents(const std::string& folder);
// No write bit for anyone on POSIX (a 0444 file), the read-only attribute on Windows.
void makeReadOnly(const std::string& path);

}  // namespace velmora::test
