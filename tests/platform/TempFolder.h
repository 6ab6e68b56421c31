// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the test. Paths use the system's own separator.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

class TempFolder {
public:
#ifdef _WIN32
  static constexpr char kSeparator = '\\';
#else
  static constexpr char kSeparator = '/';
#endif

  TempFolder() : m_path(createUnique()) {}
  ~TempFolder() {
    // Read-only entries would stop their removal on Windows.
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + kSeparator + name; }

  std::string file(const std::string& name, const std::string& bytes = "") const {
    std::ofstream(*this / name, std::ios::binary) << bytes;
    return *this / name;
  }
  std::string folder(const std::string& name) const {
    std::filesystem::create_directories(*this / name);
    return *this / name;
  }

private:
  static std::string createUnique() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
#ifdef _WIN32
    // MinGW has no mkdtemp: random names until one is new.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate = temp / ("velmora-test-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) return candidate.string();
    }
    return {};
#else
    std::string pattern = (temp / "velmora-test-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
#endif
  }

  std::string m_path;
};
