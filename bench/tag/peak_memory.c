/* Loaded with LD_PRELOAD: at its exit the process writes the most resident memory it held
 * (VmHWM, of its own image only, not of the process that started it) to $VELMORA_PEAK_FILE. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((destructor)) static void writePeak(void) {
  const char* target = getenv("VELMORA_PEAK_FILE");
  FILE* status = fopen("/proc/self/status", "r");
  if (!target || !status) return;
  char line[256];
  long peak = -1;
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "VmHWM:", 6) == 0) peak = atol(line + 6);
  fclose(status);
  FILE* out = fopen(target, "w");
  if (!out) return;
  fprintf(out, "%ld\n", peak);
  fclose(out);
}
