#pragma once

#include <cstdint>
#include <string>

namespace velmora::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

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

// Some bytes that no trailer test would mistake for its own: every value, in a shifting order.
std::string movieData(std::size_t size);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
std::int64_t fileSize(const std::string& path);
bool exists(const std::string& path);

}  // namespace velmora::test
