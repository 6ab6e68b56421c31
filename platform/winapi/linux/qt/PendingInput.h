// What the user typed that a field has not taken yet: an input method's uncommitted text, and
// keys that an accessibility layer (a screen reader's key listener) held back and has handed on
// since. A command takes it first, so that it acts on everything typed before it.
#pragma once

namespace winapi {

void takePendingInput();

}  // namespace winapi
