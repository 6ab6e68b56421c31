#pragma once

namespace velmora {

// Why a file may not be saved at all, whatever is asked of it: it is no regular file (a folder,
// a pipe, a device), or it is read only (on POSIX no write bit for anyone, root included; on
// Windows its read-only attribute). Decided by the tag core for every writer.
enum class [[nodiscard]] SaveRefusal { None, NotRegular, ReadOnly };

// What every program tells the user of a ReadOnly refusal.
inline constexpr const char* kReadOnlyMessage = "File is read only";

}  // namespace velmora
