#pragma once

#include <QStringList>

#include <cstdio>

namespace wtd {

// Makes the standard streams usable before anything is written to them. On Windows a program of
// the GUI subsystem starts without a console: when its standard output or error is not already a
// file or a pipe, it writes them to the console it was started from, if any, so that --help,
// --print and the error lines reach it; and it writes bytes as they are, without the C library's
// CR before each LF. Nothing to do on Linux.
void prepareStandardStreams();

// Where the program's standard output and error are written: stdout and stderr, or on Windows the
// console prepareStandardStreams() found for a stream that led nowhere.
std::FILE *standardOutput();
std::FILE *standardError();

// The program's arguments as the user typed them, before the application object exists: on
// Windows from the command line's UTF-16 text (argv holds them in the ANSI code page, which
// loses what it cannot spell), elsewhere argv in the locale's encoding.
QStringList programArguments(int argc, char **argv);

} // namespace wtd
