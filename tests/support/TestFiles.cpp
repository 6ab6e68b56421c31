/*
 * Gives tests real files to work on: a temporary folder that lives as long as its object,
 * generated movie bytes and trailers, and helpers that write, read and inspect files. A test
 * typically joins movieData and makeTrailer into one string, puts it on disk, runs the code under
 * test and compares the result through readFile or fileSize. writeFile, makeFolder and
 * makeReadOnly throw when they fail, so a broken setup ends the test, while fileSize and exists
 * report a missing file in their result.
 */
#include "TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>
#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace velmora::test {

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("velmora-test-" + std::to_string(random()));
    // A folder that already exists makes create_directory return false, so it is never adopted and
    // another random number is tried.
    if (fs::create_directory(candidate)) {
      m_path = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  // The error_code overloads keep file system errors from throwing, which in a destructor would
  // end the whole test program.
  std::error_code ignored;
  // Tests leave read-only files and locked folders behind; make them removable first.
  fs::permissions(m_path, fs::perms::owner_all, ignored);
  // The iterator yields a folder before descending into it, so the rights restored here let the
  // next step open it.
  for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, ignored);
  fs::remove_all(m_path, ignored);
}

std::string TempFolder::path(const std::string& name) const {
  std::string path = m_path + kSeparator + name;
  // Only the part after m_path is converted: on Windows "a/b" is appended as "\a\b".
  std::replace(path.begin() + static_cast<std::ptrdiff_t>(m_path.size()), path.end(), '/', kSeparator);
  return path;
}

std::string TempFolder::file(const std::string& name, const std::string& bytes) const {
  // The temporary stream closes at the end of this statement, so its buffer is written out before
  // the path is returned.
  std::ofstream(path(name), std::ios::binary) << bytes;
  return path(name);
}

std::string TempFolder::folder(const std::string& name) const {
  fs::create_directories(path(name));
  return path(name);
}

namespace {
// Replaces exactly as many characters as it inserts, so the trailer keeps its 128 bytes. A
// 40-character movie is cut to its first 32, with no terminating zero, and a shorter text leaves
// the zeros behind it.
void place(std::string& trailer, std::size_t offset, std::size_t width, const std::string& text) {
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
  // Only the low eight bits fit: 256 is stored as 0. Bytes 116 to 120 stay zero.
  trailer[115] = static_cast<char>(fields.rating & 0xFF);
  // Seven characters from offset 121 end on the trailer's last byte, 127.
  trailer.replace(121, 7, "KELMTAG");
  return trailer;
}

std::string movieData(std::size_t size) {
  std::string data(size, '\0');
  // As 7 is odd, each full block of 256 bytes holds every value once; i / 256 shifts the next
  // block, so byte 0 is 0 but byte 256 is 1.
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  // An AVI's start where it fits, so writers take it for the movie it stands for.
  constexpr std::string_view kAviStart("RIFF\0\0\0\0AVI ", 12);
  // Twelve bytes replace twelve, so the length stays `size`; anything shorter keeps the bare
  // pattern.
  if (size >= kAviStart.size()) data.replace(0, kAviStart.size(), kAviStart);
  return data;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings a late write error to light; the stream's destructor would swallow it.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::int64_t fileSize(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  // -1 tells a missing file from an empty one, which gives 0.
  return error ? -1 : static_cast<std::int64_t>(size);
}

bool exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

void makeFolder(const std::string& path) {
  // An existing folder counts as a failure too, unlike in TempFolder::folder.
  if (!fs::create_directory(path)) throw std::runtime_error("cannot create " + path);
}

std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : fs::directory_iterator(folder))
    bytes[entry.path().filename().string()] = readFile(entry.path().string());
  return bytes;
}

void makeReadOnly(const std::string& path) {
#ifdef _WIN32
  if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)) throw std::runtime_error("cannot protect " + path);
#else
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
}

}  // namespace velmora::test
