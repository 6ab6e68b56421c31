#pragma once

#include "FieldWidths.h"
#include "FileError.h"
#include "TagFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// The last bytes of a file, up to one trailer's worth, fetched with one status call and one
// positioned read; enough to tell whether the file is tagged and to restore what was there.
class TrailerTail {
public:
  // Changed: the file shrank between the status call and the read, so its end was not where
  // we looked. Failed: `error` says why.
  enum class [[nodiscard]] Outcome { Read, Failed, Changed };
  // Whether a file changed lately is looked at again right after the read (Now), or only just
  // before a write that follows it (Writer), which is the later look and makes this one redundant.
  enum class Recheck { Now, Writer };
  Outcome readFrom(const TagFile& file, FileError& error, Recheck recheck = Recheck::Now);
  // The end as it was before a half-written trailer was appended to the file's first `size` bytes.
  [[nodiscard]] FileError readAsIfCut(const TagFile& file, std::int64_t size);
  // The trailer as it was before a half-write in place changed `bytes` of it from `at` on.
  void putBack(std::size_t at, std::string_view bytes);

  bool hasMagic() const;
  // True when the file is long enough to hold a whole trailer.
  bool isComplete() const { return m_count == kTrailerSize; }
  // The file's last 128 bytes; meaningful when isComplete().
  const TrailerBytes& trailer() const { return m_bytes; }
  std::int64_t fileSize() const { return m_fileSize; }
  // No one has the right to write the file (a 0444 file is read only even for root).
  bool isWriteProtected() const { return m_writeProtected; }
  // The file's stamp as the read found it.
  const TagFile::Stamp& stamp() const { return m_stamp; }

private:
  TrailerBytes m_bytes{};
  std::size_t m_count = 0;
  std::int64_t m_fileSize = 0;
  bool m_writeProtected = false;
  TagFile::Stamp m_stamp;
};

}  // namespace velmora
