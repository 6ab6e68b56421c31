#pragma once

#include "FileError.h"
#include "FilePlace.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

// The tag core's file calls on one movie file (the editor's services and the companion's walks
// and renames have their own). Positioned reads and writes with 64-bit offsets, so large files
// are handled at their real end. It never creates a file. Each call gives back what failed and
// why, empty on success.
class TagFile {
public:
  enum class Access { Read, ReadWrite };

  TagFile() = default;
  // Every path that writes closes on its own and reports what the close says; one left open here
  // was only read, and a close of it has nothing to lose.
  ~TagFile() {
    if (isOpen()) static_cast<void>(close());
  }
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;

  FileError open(const FilePlace& place, Access access);
  bool isOpen() const { return m_handle != kNoHandle; }

  // What any change to a file's size or contents moves: its size and the time of its last change.
  struct Stamp {
    std::int64_t size = 0;
    std::int64_t changed = 0;  // in the system's own units
    bool operator==(const Stamp&) const = default;
  };

  // Which file this is (the volume and the node on it), so that a note made for one file is
  // never taken for another's, such as a copy; `stamp` as regularFileSize gives it.
  struct Identity {
    std::uint64_t volume = 0;
    std::uint64_t node = 0;
    bool operator==(const Identity&) const = default;
  };
  FileError identify(Identity& identity, Stamp& stamp) const;

  // Size of a regular file, and whether no one has the right to write it (POSIX mode bits, the
  // read-only attribute on Windows); `stamp`, when given, gets its stamp from the same call.
  // For anything else (folders, devices, pipes) an error whose `found` says what it is.
  FileError regularFileSize(std::int64_t& size, bool& writeProtected, Stamp* stamp = nullptr) const;
  // True when the file's stamp is no longer `before`, or cannot be taken.
  bool changedSince(const Stamp& before) const;
  // Whether the stamp says the file changed in the last few seconds, so that another program
  // may be changing it still.
  static bool isRecent(const Stamp& stamp);
  // How many of a stamp's units make a second.
  static std::int64_t stampUnitsPerSecond();

  // How many bytes a read or a write moved, and the error that stopped it short, if any.
  struct [[nodiscard]] Transfer {
    std::size_t bytes = 0;
    FileError error;
  };
  // Reads up to `size` bytes at `offset`; fewer without an error at the file's end.
  Transfer readAt(std::int64_t offset, void* buffer, std::size_t size) const;

  // Writes at `offset` until done or an error.
  Transfer writeAt(std::int64_t offset, const void* buffer, std::size_t size) const;
  // Writes at the file's end as it is at that instant, so bytes another program appends in the
  // meantime are never overwritten; `at` gets where the first byte went.
  Transfer append(const void* buffer, std::size_t size, std::int64_t& at) const;

  FileError truncate(std::int64_t size) const;

  // Waits until what was written is on the storage: Data, the bytes and the size; Everything,
  // the note and the other attributes too.
  enum class Flush { Data, Everything };
  FileError flush(Flush what) const;

  // Takes an exclusive lock without waiting, held until close: on the whole file with open file
  // description locks on Linux, and a BSD lock beside it; on Windows, where locks are mandatory,
  // on one byte far past any end, so writers still exclude each other but no reader is ever
  // refused. When another holds it, EAGAIN or EACCES.
  FileError tryLockExclusive() const;

  // A small note kept with the file itself (an extended attribute), apart from its bytes.
  // ENOTSUP (or alike) where the file system keeps none, ENODATA when there is none.
  FileError readNote(std::string& note) const;
  FileError writeNote(const std::string& note) const;
  FileError removeNote() const;

  // Seconds and nanoseconds since the system's own epoch; 64-bit where time_t may be 32.
  struct Time {
    std::int64_t seconds = 0;
    long nanoseconds = 0;
  };
  struct Times {
    Time access;
    Time modification;
  };
  FileError readTimes(Times& times) const;
  // Needs the right to set times (on POSIX, owning the file), not only to write it.
  FileError writeTimes(const Times& times) const;

  // An error on closing means the data may not have been written.
  FileError close();
  // Closes as close() does; when that fails, `undo` runs on the same open file, still under its
  // lock, so putting back what was there cannot overwrite another writer's change.
  FileError closeOrUndo(const std::function<void(const TagFile&)>& undo);

private:
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t m_handle = kNoHandle;
};

}  // namespace velmora
