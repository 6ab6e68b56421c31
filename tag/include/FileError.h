#pragma once

namespace velmora {

// A failed file call, kept where it happened: what was being done and the system's error (an
// errno value on every system). Empty, and false, when the call succeeded.
struct [[nodiscard]] FileError {
  enum class Operation { None, Open, Status, Read, Write, Truncate, Lock, Note, Times, Flush, Close };
  // What a status call found where only a regular file will do. No call failed then, so `code`
  // stays 0: the kind is said here, never by an errno value.
  enum class Found { RegularFile, Folder, OtherKind };

  Operation operation = Operation::None;
  int code = 0;
  Found found = Found::RegularFile;

  explicit operator bool() const { return code != 0 || found != Found::RegularFile; }
  bool isNotRegular() const { return found != Found::RegularFile; }
  bool operator==(const FileError&) const = default;
};

}  // namespace velmora
