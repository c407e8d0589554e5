#include "core/Options.h"

#include "core/Format.h"
#include "core/NumberParse.h"
#include "version.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace wtd {

namespace {

const QString kProgram = QStringLiteral("WattsToDecibels");

// How an option's value is read.
enum class ValueKind {
    None,        // no value
    Number,      // a number for an input, in its range
    PowerRange,  // one of the power ranges, named by its maximum in watts
    PrintFormat, // one of the print formats, by name
};

struct OptionRow
{
    Option option;
    ValueKind value;
    CommandLine::Action action; // the run it asks for; OpenWindow: it sets a start value
    // ValueKind::Number: the input whose column gives the name, the value's name and the help.
    Input input;
    // Otherwise: the name without dashes, a one-letter name or none, the value's name (empty: the
    // accepted words joined by '|'), and the help's words (before the list of accepted words).
    QStringView name;
    QStringView shortName;
    QStringView valueName;
    QStringView help;
};

constexpr OptionRow inputOption(Option option, Input input)
{
    return {option, ValueKind::Number, CommandLine::Action::OpenWindow, input, {}, {}, {}, {}};
}

using Action = CommandLine::Action;

// clang-format off
constexpr std::array<OptionRow, kOptionCount> kOptions {{
    inputOption(Option::Power, Input::Power),
    inputOption(Option::Sensitivity, Input::Sensitivity),
    inputOption(Option::Distance, Input::Distance),
    {Option::Range, ValueKind::PowerRange, Action::OpenWindow, {},
     u"range", {}, {}, u"power range in watts"},
    {Option::Print, ValueKind::PrintFormat, Action::Print, {},
     u"print", {}, u"FORMAT",
     u"write the results to standard output instead of opening the window"},
    {Option::Help, ValueKind::None, Action::Help, {},
     u"help", u"h", {}, u"show this help"},
    {Option::Version, ValueKind::None, Action::Version, {},
     u"version", u"v", {}, u"show the version, copyright and licence"},
}};
// clang-format on

// The order the options are read and checked in: help and version first, as they need no value;
// the range before the inputs, as it sets the power's; the output last.
constexpr std::array<Option, kOptionCount> kReadOrder {
    Option::Help,        Option::Version,  Option::Range, Option::Power,
    Option::Sensitivity, Option::Distance, Option::Print};

// One row per Option, in its order (a missing row would be zero-filled); the inputs' options
// first, one per input in the inputs' order; each option read once.
constexpr bool rowsComplete()
{
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        const OptionRow &row = kOptions[i];
        if (row.option != Option(i))
            return false;
        if (row.value == ValueKind::Number) {
            if (i != numbers || row.input != Input(i))
                return false;
            ++numbers;
        } else if (row.name.empty()) {
            return false;
        }
    }
    return numbers == kInputCount;
}
static_assert(rowsComplete(), "one row per Option in its order, the inputs' options first");

constexpr bool readOrderComplete()
{
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        std::size_t seen = 0;
        for (Option o : kReadOrder)
            seen += o == Option(i) ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}
static_assert(readOrderComplete(), "kReadOrder names every Option once");

const OptionRow &row(Option option)
{
    return kOptions[std::size_t(option)];
}

const CommandLineOption &commandLineOption(Option option)
{
    return commandLineOptions()[std::size_t(option)];
}

// Every number the command line writes: ranges, defaults, the power ranges' names.
QString number(double v, const QLocale &locale)
{
    return format(u"%g", {v}, locale);
}

// A power range as --range names it: its maximum in watts.
QString rangeWord(const PowerRangeRow &range)
{
    return number(range.maximum, QLocale::c());
}

// "--range 1000", the option that allows the power's largest range.
QString largestRangeOption()
{
    return QStringLiteral("--%1 %2").arg(row(Option::Range).name, rangeWord(powerRanges().back()));
}

// "a, b or c".
QString alternatives(const QStringList &words)
{
    if (words.size() < 2)
        return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ")
        + words.constLast();
}

// An input's words in --help: what it is, its range (the power's: "0 to 100, or 0 to 1000 with
// --range 1000") and its default. Numbers in the help are written with a point whatever the locale.
QString inputHelp(const InputColumn &c)
{
    const QLocale point = QLocale::c();
    const ValueRange r = inputRange(c.input, powerRanges().front().range);
    QString words = QStringLiteral("%1, %2 to %3")
                        .arg(c.optionHelp, number(r.minimum, point), number(r.maximum, point));
    if (c.input == Input::Power) {
        const PowerRangeRow &largest = powerRanges().back();
        words += QStringLiteral(", or %1 to %2 with %3")
                     .arg(number(r.minimum, point), number(largest.maximum, point),
                          largestRangeOption());
    }
    return words + QStringLiteral(" (default %1)").arg(number(c.position, point));
}

CommandLineOption resolvedOption(const OptionRow &row)
{
    CommandLineOption s {row.option,
                         row.name.toString(),
                         row.shortName.toString(),
                         row.valueName.toString(),
                         {},
                         row.help.toString(),
                         row.action};
    switch (row.value) {
    case ValueKind::None:
        break;
    case ValueKind::Number: {
        const InputColumn &c = inputColumn(row.input);
        s.name = c.optionName.toString();
        s.valueName = c.optionValueName.toString();
        s.help = inputHelp(c);
        break;
    }
    case ValueKind::PowerRange:
        for (const PowerRangeRow &r : powerRanges())
            s.words += rangeWord(r);
        s.help += QStringLiteral(" (default %1)").arg(s.words.constFirst());
        break;
    case ValueKind::PrintFormat: {
        QStringList described;
        for (const PrintFormatRow &f : printFormats()) {
            s.words += f.name.toString();
            described += QStringLiteral("%1 (%2)").arg(f.name, f.help);
        }
        s.help += QStringLiteral(": ") + alternatives(described);
        break;
    }
    }
    if (s.valueName.isEmpty() && !s.words.isEmpty())
        s.valueName = s.words.join(u'|');
    return s;
}

// "--power W", "--print text|rtf|json", "--help".
QString optionsSummary()
{
    QStringList options;
    for (const CommandLineOption &s : commandLineOptions()) {
        const QString value = s.words.isEmpty() ? s.valueName : s.words.join(u'|');
        options += QStringLiteral("--") + s.name + (value.isEmpty() ? QString() : u' ' + value);
    }
    return QStringLiteral("the options are ") + options.join(QStringLiteral(", "));
}

// What an input's option accepts on the given power range, and on the largest if that is another.
QString acceptedNumbers(Input input, PowerRange range, const QLocale &locale)
{
    const InputColumn &c = inputColumn(input);
    const ValueRange r = inputRange(input, range);
    QString s = QStringLiteral("give a number from %1 to %2 %3")
                    .arg(number(r.minimum, locale), number(r.maximum, locale), c.unit);
    const PowerRangeRow &largest = powerRanges().back();
    if (input == Input::Power && range != largest.range) {
        s += QStringLiteral(" (to %1 %2 with %3)")
                 .arg(number(largest.maximum, locale), c.unit, largestRangeOption());
    }
    return s;
}

// What an option's value may be, on the given power range.
QString accepted(Option option, PowerRange range, const QLocale &locale)
{
    switch (row(option).value) {
    case ValueKind::None:
        break;
    case ValueKind::Number:
        return acceptedNumbers(row(option).input, range, locale);
    case ValueKind::PowerRange:
    case ValueKind::PrintFormat:
        return QStringLiteral("give ") + alternatives(commandLineOption(option).words);
    }
    return optionsSummary();
}

// An error is one line that names what was typed and what would be accepted, in lower case, then
// the pointer to --help that GNU programs give.
CommandLine failure(const QString &line)
{
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = kProgram + QStringLiteral(": ") + line + QStringLiteral("\nTry '") + kProgram
        + QStringLiteral(" --help'.");
    return c;
}

// Qt's own options for the window system, read by QApplication: with a value, and without.
const QStringList kQtValueOptions = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("style"),
    QStringLiteral("stylesheet")};
const QStringList kQtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                              QStringLiteral("nograb"), QStringLiteral("dograb"),
                              QStringLiteral("sync")};

QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (i > 0 && a.startsWith(u'-') && a != QLatin1String("--")) {
            const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
            if (kQtValueOptions.contains(name) && i + 1 < arguments.size()) {
                ++i;
                continue;
            }
            if (kQtFlags.contains(name))
                continue;
        }
        out += a;
    }
    return out;
}

// The argument in which Qt found the unknown option `name`, as typed up to any "=value": "--x" and
// "-xy" both reach us without their dashes.
QString typedOption(const QStringList &arguments, const QString &name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--"))
            break;
        if (!a.startsWith(u'-'))
            continue;
        const QString typed = a.section(u'=', 0, 0);
        qsizetype dashes = 0;
        while (dashes < typed.size() && typed[dashes] == u'-')
            ++dashes;
        if (typed.mid(dashes) == name)
            return typed;
    }
    return QStringLiteral("--") + name;
}

// A value that the user's locale reads as a grouped number, and our point/comma reading as
// something else ("1,000" under en_US is 1000 there and 1 here): refusing it beats a silent 1 W.
// Gives the locale's reading then. A number that starts with 0 is no grouped one, though QLocale
// reads "0.005" under de_DE as 5: it stays a decimal, as "0,5" under en_US does.
std::optional<double> groupedReading(const QString &text, std::optional<double> ours,
                                     const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    if (group.isEmpty() || !text.contains(group))
        return std::nullopt;
    const QString digits = text.trimmed();
    const qsizetype first = digits.startsWith(u'+') || digits.startsWith(u'-') ? 1 : 0;
    if (first < digits.size() && digits[first] == u'0')
        return std::nullopt;
    bool ok = false;
    const double theirs = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(theirs) || (ours && *ours == theirs))
        return std::nullopt;
    return theirs;
}

// What a missing value after the option named `name` (without dashes) should have been.
QString whatOptionAccepts(const QString &name, const QLocale &locale)
{
    for (const CommandLineOption &s : commandLineOptions()) {
        if (s.name == name || s.shortName == name)
            return accepted(s.option, powerRanges().front().range, locale);
    }
    return optionsSummary();
}

// Reads `text`, the value given to `option`, into `o`; gives the error's line when it is refused.
std::optional<QString> readValue(Option option, const QString &text, StartOptions &o,
                                 const QLocale &locale)
{
    const CommandLineOption &s = commandLineOption(option);
    const auto refused = [&](const QString &why) {
        return QStringLiteral("--%1 '%2' is not accepted; %3").arg(s.name, text, why);
    };
    switch (row(option).value) {
    case ValueKind::None:
        return std::nullopt;
    case ValueKind::Number: {
        const Input input = row(option).input;
        const std::optional<double> v = readTypedNumber(text, locale);
        if (const std::optional<double> grouped = groupedReading(text, v, locale)) {
            return refused(QStringLiteral("group separators are refused: for %1, give %1")
                               .arg(number(*grouped, locale)));
        }
        if (!v || !inputRange(input, o.powerRange).contains(*v))
            return refused(accepted(option, o.powerRange, locale));
        o.values[std::size_t(input)] =
            *v + 0.0; // "-0" is 0: no "-0.0 W" in the log, no -0.0 in JSON
        return std::nullopt;
    }
    case ValueKind::PowerRange: {
        const qsizetype i = s.words.indexOf(text);
        if (i < 0)
            return refused(accepted(option, o.powerRange, locale));
        o.powerRange = powerRanges()[std::size_t(i)].range;
        return std::nullopt;
    }
    case ValueKind::PrintFormat: {
        const qsizetype i = s.words.indexOf(text);
        if (i < 0)
            return refused(accepted(option, o.powerRange, locale));
        o.print = printFormats()[std::size_t(i)].format;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// One option's lines of --help: the option in a column of its own, the words wrapped beside it to
// 82 columns, the width of the help's other paragraphs.
QString helpEntry(const QString &option, const QString &words)
{
    constexpr qsizetype kIndent = 21;
    constexpr qsizetype kWidth = 82;
    QString out = QStringLiteral("  ") + option.leftJustified(kIndent - 3) + u' ';
    qsizetype column = out.size();
    bool first = true;
    for (const QString &word : words.split(u' ')) {
        if (!first && column + 1 + word.size() > kWidth) {
            out += u'\n' + QString(kIndent, u' ');
            column = kIndent;
        } else if (!first) {
            out += u' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out + u'\n';
}

} // namespace

const std::array<CommandLineOption, kOptionCount> &commandLineOptions()
{
    static const std::array<CommandLineOption, kOptionCount> resolved = [] {
        std::array<CommandLineOption, kOptionCount> out;
        for (std::size_t i = 0; i < kOptionCount; ++i)
            out[i] = resolvedOption(kOptions[i]);
        return out;
    }();
    return resolved;
}

CommandLine parseCommandLine(const QStringList &arguments, const QLocale &locale)
{
    const std::array<CommandLineOption, kOptionCount> &resolved = commandLineOptions();
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    std::vector<QCommandLineOption> options; // by Option
    for (const CommandLineOption &s : resolved) {
        QStringList names;
        if (!s.shortName.isEmpty())
            names += s.shortName;
        names += s.name;
        options.emplace_back(names, QString(), s.valueName);
        parser.addOption(options.back());
    }

    const QStringList ours = withoutQtOptions(arguments);
    if (!parser.parse(ours)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return failure(
                QStringLiteral("unknown option '%1'; ").arg(typedOption(ours, unknown.constFirst()))
                + optionsSummary());
        }
        // Qt's two other refusals, "Missing value after '--power'." and "Unexpected value after
        // '--help=1'.", in our words, then what the option takes.
        static const QRegularExpression refusal(
            QStringLiteral("^(Missing|Unexpected) value after '((-*)([^'=]*)[^']*)'"));
        const QRegularExpressionMatch m = refusal.match(parser.errorText());
        if (!m.hasMatch())
            return failure(parser.errorText() + QStringLiteral("; ") + optionsSummary());
        const QString name = m.captured(4);
        if (m.captured(1) == QLatin1String("Missing")) {
            return failure(QStringLiteral("missing value after '%1'; ").arg(m.captured(2))
                           + whatOptionAccepts(name, locale));
        }
        return failure(
            QStringLiteral("'%1' takes no value; give it alone").arg(m.captured(3) + name));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return failure(QStringLiteral("unexpected argument '%1'; ")
                           .arg(parser.positionalArguments().constFirst())
                       + optionsSummary());
    }
    const QStringList given = parser.optionNames(); // one entry per occurrence
    for (Option option : kReadOrder) {
        qsizetype count = 0;
        for (const QString &name : options[std::size_t(option)].names())
            count += given.count(name);
        if (count > 1) {
            return failure(QStringLiteral("--%1 is given more than once; give it once")
                               .arg(commandLineOption(option).name));
        }
    }

    CommandLine c;
    for (Option option : kReadOrder) {
        const QCommandLineOption &o = options[std::size_t(option)];
        if (!parser.isSet(o))
            continue;
        if (const std::optional<QString> refused =
                readValue(option, parser.value(o), c.options, locale))
            return failure(*refused);
        const CommandLineOption &s = commandLineOption(option);
        if (s.action != CommandLine::Action::OpenWindow) {
            c.action = s.action;
            // Help and version need none of the values.
            if (s.valueName.isEmpty())
                return c;
        }
    }
    return c;
}

QString commandLineHelp()
{
    // The window's form with its values, the output on a line of its own, then the forms that
    // take nothing else.
    QStringList values;
    QStringList outputs;
    QStringList alone;
    QString entries;
    for (const CommandLineOption &s : commandLineOptions()) {
        const QString option = QStringLiteral("--") + s.name
            + (s.valueName.isEmpty() ? QString() : u' ' + s.valueName);
        if (s.action == CommandLine::Action::OpenWindow)
            values += u'[' + option + u']';
        else if (!s.valueName.isEmpty())
            outputs += u'[' + option + u']';
        else
            alone += option;
        entries += helpEntry(
            (s.shortName.isEmpty() ? QString() : QStringLiteral("-%1, ").arg(s.shortName)) + option,
            s.help);
    }
    return QStringLiteral(
               "Usage: WattsToDecibels %1\n"
               "                       %2\n"
               "       WattsToDecibels %3\n"
               "\n"
               "Loudspeaker sound pressure levels at 1 m and at the listening distance, from the\n"
               "amplifier power, the speaker's sensitivity and the distance. Without --print the\n"
               "window opens with the values given.\n"
               "\n"
               "Options:\n"
               "%4"
               "\n"
               "Numbers are read and written in the user's locale (LC_ALL, LC_NUMERIC, LANG), "
               "with\n"
               "its decimal separator; where that is a point or a comma, the other of the two is\n"
               "taken for it as well (12.5 and 12,5). A group separator is refused, also where\n"
               "that swap would read the number as a decimal (1,000 under en_US: give 1000). A\n"
               "bad option or value ends the program with status 2.\n"
               "\n"
               "Report bugs to: maintainers@wattstodecibels.org\n")
        .arg(values.join(u' '), outputs.join(u' '), alone.join(QStringLiteral(" | ")), entries);
}

QString commandLineVersion()
{
    return kProgram + u' ' + QStringLiteral(WTD_VERSION_STRING)
        + QStringLiteral("\n"
                         "Copyright (C) 2026 WattsToDecibels authors.\n"
                         "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
                         "This is free software: you are free to change and redistribute it.\n"
                         "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace wtd
