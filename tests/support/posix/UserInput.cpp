// The Linux services' keys are synthesised into the focused widget; their dialogs take keys
// themselves, so nothing passes a dialog manager.
#include "UserInput.h"

namespace velmora::test {

void queueKey(BYTE key) {
  keybd_event(key, 0, 0, 0);
  keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

void queueWith(BYTE modifier, BYTE key) {
  keybd_event(modifier, 0, 0, 0);
  queueKey(key);
  keybd_event(modifier, 0, KEYEVENTF_KEYUP, 0);
}

// PeekMessage also lets Qt's pending events run, deferred deletions included.
void settle() {
  MSG message;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
}

}  // namespace velmora::test
