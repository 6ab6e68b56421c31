/*
 * Gives tests real files to work on: a temporary folder tied to an object's lifetime, and trailers
 * and movie bytes whose content is known in advance. A test can join movieData and makeTrailer,
 * write them with writeFile and compare readFile's result after the code under test has run.
 * Failed writes throw, while a file that cannot be opened reads as an empty string and has size
 * -1.
 */
#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace velmora::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests leave read-only files behind; make them removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
    ::chmod(entry.path().c_str(), 0755);
  std::filesystem::remove_all(m_path, ignored);
}

namespace {
void place(std::string& trailer, std::size_t offset, std::size_t width, const std::string& text) {
  // Cutting and inserting the same count keeps the trailer at 128 bytes: longer text is cut at the
  // width, shorter text leaves the zeros behind it.
  trailer.replace(offset, std::min(width, text.size()), text, 0, std::min(width, text.size()));
}
}  // namespace

std::string makeTrailer(const TrailerFields& fields) {
  std::string trailer(128, '\0');
  place(trailer, 0, 32, fields.movie);
  place(trailer, 32, 28, fields.author);
  place(trailer, 60, 4, fields.year);
  place(trailer, 64, 48, fields.comment);
  place(trailer, 112, 3, fields.genre);
  trailer[115] = static_cast<char>(fields.rating & 0xFF);
  trailer.replace(121, 7, "KELMTAG");
  return trailer;
}

std::string movieData(std::size_t size) {
  std::string data(size, '\0');
  // Because 7 is odd, each run of 256 bytes holds every value once; i / 256 shifts the next run,
  // so byte 0 is 0 and byte 256 is 1.
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return data;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::int64_t fileSize(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

bool exists(const std::string& path) {
  struct stat status;
  // lstat does not follow links, so a dangling link exists too.
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace velmora::test
