#pragma once

#include <string>
#include <vector>

// The most resident memory the program held, of its own image only (peak_memory.c loaded into
// it), in KiB; `scratch` names a file it may use meanwhile.
long peakKibibytes(const std::vector<const char*>& args, const std::string& scratch);
