/*
 * Hands the arguments to TagTool and returns its exit status.
 */
#include "TagTool.h"

int main(int argc, char** argv) { return velmora::TagTool(argc, argv).run(); }
