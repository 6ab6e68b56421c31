#pragma once

#include <chrono>
#include <functional>

namespace velmora {

// The companion's default, long enough for another writer's change, short enough that a lock
// left behind by a stuck program does not stop a batch for good.
inline constexpr std::chrono::milliseconds kDefaultLockWait = std::chrono::seconds(10);
// After this long a writer says what it waits for.
inline constexpr std::chrono::milliseconds kLongLockWait = std::chrono::seconds(1);

// How long a writer waits for a lock another program holds on the file before it gives up.
struct LockWait {
  std::chrono::milliseconds limit = kDefaultLockWait;
  // Called once when the lock is still held after kLongLockWait.
  std::function<void()> onLongWait;
};

}  // namespace velmora
