// Keys as a user types them and letting what they cause run, for the tests that drive windows
// on either system, and the text a window shows.
#pragma once

#include <windows.h>

#include <string>

namespace velmora::test {

// A key pressed and released in the focused window. Windows queues it for the thread's next look
// at its messages (settle); the Linux services handle it at once, so a key that opens a menu
// runs the menu's own loop there, and the menu's keys must be queued before it.
void queueKey(BYTE key);
// The same with a modifier held (on Windows only Alt can be: posted keys leave the keyboard's
// state alone).
void queueWith(BYTE modifier, BYTE key);
// Delivers everything pending, posted messages included; keys go through the dialog manager, as
// in a dialog's own loop.
void settle();
std::string windowText(HWND window);

}  // namespace velmora::test
