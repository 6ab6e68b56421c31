// cmd.exe and PowerShell pass * and ? on unexpanded, so the runtime expands them in the arguments
// before main, as Windows command-line tools do; an argument that matches nothing stays as it is.
extern "C" {
int _dowildcard = -1;
}
