#pragma once

#include "core/Options.h"

namespace wtd {

class TForm1;

// Puts the values into a window that has just started, as the user would: the range switch first,
// then each value as if typed into its dialog.
void applyStartOptions(TForm1 &form, const StartOptions &options);

// The whole run for everything but the window: help, version, print or an error. Writes to standard
// output or standard error and gives the exit status.
int runWithoutWindow(int &argc, char **argv, const CommandLine &commandLine);

} // namespace wtd
