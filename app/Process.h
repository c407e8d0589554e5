#pragma once

#include <QStringList>

namespace wtd {

// Makes the standard streams usable before anything is written to them. On Windows a program of
// the GUI subsystem starts without a console: when its standard output or error is not already a
// file or a pipe, it takes those of the console it was started from, if any, so that --help,
// --print and the error lines reach it. Nothing to do on Linux.
void prepareStandardStreams();

// The program's arguments as the user typed them, before the application object exists: on
// Windows from the command line's UTF-16 text (argv holds them in the ANSI code page, which
// loses what it cannot spell), elsewhere argv in the locale's encoding.
QStringList programArguments(int argc, char **argv);

} // namespace wtd
