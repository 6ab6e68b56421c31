#pragma once

namespace velmora {

// A failed file call, kept where it happened: what was being done and the system's error (an
// errno value on every system). Empty, and false, when the call succeeded.
struct [[nodiscard]] FileError {
  enum class Operation { None, Open, Status, Read, Write, Truncate, Lock, Note, Times, Flush, Close };

  Operation operation = Operation::None;
  int code = 0;

  explicit operator bool() const { return code != 0; }
  bool operator==(const FileError&) const = default;
};

}  // namespace velmora
