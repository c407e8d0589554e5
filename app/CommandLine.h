#pragma once

#include "core/Inputs.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>

namespace wtd {

class TForm1;

// What the command line asks for. The values start as the window's own at start-up.
struct StartOptions
{
    enum class Print { None, Text, Rtf, Json };

    InputValues values = startPositions();
    PowerRange powerRange = powerRanges().front().range;
    Print print = Print::None;
};

struct CommandLine
{
    enum class Action { OpenWindow, Print, Help, Version, Error };

    Action action = Action::OpenWindow;
    StartOptions options;
    // For Action::Error: a line naming the option as typed and what it accepts, then a line
    // pointing to --help.
    QString error;
};

// Reads `arguments` (the program name first). Numbers are read as the value dialogs read them, in
// `locale`, and must lie in the slider's range; a number that `locale` itself would read as grouped
// ("1,000" under en_US) is refused. Qt's own window-system options (-platform, -style,
// ...) are left to QApplication and pass unread. Needs no application object.
CommandLine parseCommandLine(const QStringList &arguments, const QLocale &locale = QLocale());

// The text of --help.
QString commandLineHelp();

// The text of --version: name and version, copyright, licence, no warranty.
QString commandLineVersion();

// What --print writes: the log's lines with LF ends, the colored copy's RTF, or the figures as one
// JSON object. Levels and texts come from the same functions as the window's.
QByteArray printedLevels(const StartOptions &options, const QLocale &locale = QLocale());

// Puts the values into a window that has just started, as the user would: the range switch first,
// then each value as if typed into its dialog.
void applyStartOptions(TForm1 &form, const StartOptions &options);

// The whole run for everything but the window: help, version, print or an error. Writes to standard
// output or standard error and gives the exit status.
int runWithoutWindow(int &argc, char **argv, const CommandLine &commandLine);

} // namespace wtd
