/*
 * Reports the number of hardware threads, at least 1 because the standard library may answer 0.
 */
#include "UsableCores.h"

#include <thread>

namespace velmora {

unsigned UsableCores::count() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores ? cores : 1;
}

}  // namespace velmora
