#pragma once

#include "core/Inputs.h"
#include "core/Printing.h"
#include "core/Sweep.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace wtd {

// What the command line asks for. The values start as the window's own at start-up.
struct StartOptions
{
    // The window's inputs: with --target-spl the power found, with --sensitivity-2v83 the
    // sensitivity at 1 W. Ranges leave their first values here.
    InputValues values = startPositions();
    PowerRange powerRange = powerRanges().front().range;
    std::optional<PrintFormat> print; // empty: the window opens
    // Everything asked, ranges included: what --print writes.
    Question question;
};

struct CommandLine
{
    // The run a command line asks for. Only OpenWindow needs a display.
    enum class Action { OpenWindow, Print, Help, Version, Error };

    Action action = Action::OpenWindow;
    StartOptions options;
    // For Action::Error: a line naming the option as typed and what it accepts, then a line
    // pointing to --help.
    QString error;
};

// The command line's options, in the order --help lists them. Each has one row in the table of
// core/Options.cpp; an input's option takes its name, value, range and help from inputColumns().
// NOptions stays last: it counts them, so a new option without its row does not compile.
enum class Option {
    Power,
    Sensitivity,
    Distance,
    Range,
    TargetSpl,
    Headroom,
    Speakers,
    Sensitivity2v83,
    Impedance,
    Placement,
    Print,
    Help,
    Version,
    NOptions
};
inline constexpr std::size_t kOptionCount = std::size_t(Option::NOptions);

// An option as the parser, --help and the messages see it: its row with what it takes from the
// tables of the inputs, the power ranges and the print formats.
struct CommandLineOption
{
    Option option;
    QString name;               // without dashes: "power"
    QString shortName;          // one letter, or empty
    QString valueName;          // "W", "100|1000", "FORMAT"; empty: the option takes no value
    QStringList words;          // the values it accepts when they are words: "100", "1000"
    QString help;               // its words in --help
    CommandLine::Action action; // the run it asks for; OpenWindow: it sets a start value
};

// One per Option, in its order.
const std::array<CommandLineOption, kOptionCount> &commandLineOptions();

// Reads `arguments` (the program name first). Numbers are read as the value dialogs read them, in
// `locale`, and must lie in the slider's range, or with --print in the question's (questionRange);
// a number that `locale` itself would read as grouped ("1,000" under en_US) is refused. A number
// may be a range FROM:TO:STEP where --print has rows for it; a distance may end in m or ft. Qt's
// own window-system options (-platform, -style, ...) are left to QApplication and pass unread.
// Needs no application object.
CommandLine parseCommandLine(const QStringList &arguments, const QLocale &locale = QLocale());

// `text` with each control character (below U+0020, DEL and U+0080 to U+009F) written as \xHH:
// what the user typed, quoted in a message, cannot move the terminal's cursor or colour it.
QString escapedControls(QStringView text);

// The text of --help.
QString commandLineHelp();

// The text of --version: name and version, copyright, licence, no warranty.
QString commandLineVersion();

} // namespace wtd
