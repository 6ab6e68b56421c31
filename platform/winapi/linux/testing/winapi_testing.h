// Hooks for tests of the Linux services only; the real Windows services have no such thing.
#pragma once

#include <string>

// From now on MessageBoxA shows nothing and returns answer at once (after recording its text);
// 0 goes back to showing real message boxes.
void velmoraAutoAnswerMessageBoxes(int answer);
// Text and caption of the last message box asked for, shown or answered.
std::string velmoraLastMessageBoxText();
std::string velmoraLastMessageBoxCaption();
int velmoraMessageBoxCount();
// Whether the last box's owner was on screen when the box was asked for.
bool velmoraLastMessageBoxOwnerVisible();
// How many times MessageBeep sounded.
int velmoraBeepCount();
