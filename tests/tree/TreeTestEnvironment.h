// What the tree tests' entry set up before the first test.
#pragma once

#include <string>

// The desktop folder the services report: a fresh temporary folder, empty at the start.
const std::string& testDesktopPath();
