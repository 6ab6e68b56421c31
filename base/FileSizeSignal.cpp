/*
 * Sets SIGXFSZ to ignored for the whole process, where the platform defines it.
 */
#include "FileSizeSignal.h"

#include <csignal>

namespace velmora {

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace velmora
