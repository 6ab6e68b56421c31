// What a screen reader hears of our windows over AT-SPI: a main window is a frame and an owned
// dialog a dialog, each named by its title; a list is named by its caption and has its text as
// its value (Qt on Linux names a combo box by its value).
#pragma once

namespace winapi {

// Once, with the application.
void installAccessibleWindows();

}  // namespace winapi
