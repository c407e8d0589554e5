#include "core/Options.h"

#include "core/Format.h"
#include "core/NumberParse.h"
#include "core/Speakers.h"
#include "version.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

namespace wtd {

namespace {

const QString kProgram = QStringLiteral("WattsToDecibels");

// How an option's value is read.
enum class ValueKind {
    None,        // no value
    Number,      // a number for an input, in its range, or a range of them
    Figure,      // a number for another quantity, as kFigures accepts it, or a range of them
    PowerRange,  // one of the power ranges, named by its maximum in watts
    Placement,   // one of the placements, by name
    PrintFormat, // one of the print formats, by name
};

struct OptionRow
{
    Option option;
    ValueKind value;
    CommandLine::Action action; // the run it asks for; OpenWindow: it sets a start value
    // ValueKind::Number and Figure: the quantity it gives. Number: the input whose column gives
    // the name, the value's name and the help.
    Quantity quantity;
    // Otherwise: the name without dashes, a one-letter name or none, the value's name (empty: the
    // accepted words joined by '|'), and the help's words (before the list of accepted words).
    QStringView name;
    QStringView shortName;
    QStringView valueName;
    QStringView help;
};

constexpr OptionRow inputOption(Option option, Input input)
{
    return {option,
            ValueKind::Number,
            CommandLine::Action::OpenWindow,
            Quantity(std::size_t(input)),
            {},
            {},
            {},
            {}};
}

constexpr OptionRow figureOption(Option option, Quantity quantity, QStringView name,
                                 QStringView valueName, QStringView help)
{
    return {
        option, ValueKind::Figure, CommandLine::Action::OpenWindow, quantity, name, {}, valueName,
        help};
}

// What a figure's option accepts: any finite number above (or from) its minimum up to its
// maximum, a whole number where `isWhole`; the words that say so in the messages. What else keeps
// a figure finite (a level whose power is a number, a headroom that leaves an average power) is
// checked on the whole question (checkQuestion).
struct FigureRule
{
    Quantity quantity;
    double minimum;
    bool isMinimumAccepted;
    double maximum;
    bool isWhole;
    QStringView accepts;
};

constexpr double kAnyNumber = std::numeric_limits<double>::infinity();

// clang-format off
constexpr FigureRule kFigures[] = {
    {Quantity::TargetSpl, -kAnyNumber, true, kAnyNumber, false, u"give a level in dB SPL"},
    {Quantity::Headroom, 0, true, kAnyNumber, false, u"give a number of dB, 0 or more"},
    {Quantity::Speakers, 1, true, 10'000, true, u"give a whole number from 1 to 10000"},
    {Quantity::Sensitivity2v83, -kAnyNumber, true, kAnyNumber, false, u"give a level in dB SPL"},
    {Quantity::Impedance, 0, false, kAnyNumber, false, u"give a number of ohms above 0"},
};
// clang-format on

// The units a distance may end in, and what one of them is in metres.
struct DistanceUnit
{
    QStringView name;
    double metres;
};
constexpr DistanceUnit kDistanceUnits[] = {{u"m", 1}, {u"ft", 0.3048}};

const FigureRule &figureRule(Quantity q)
{
    for (const FigureRule &r : kFigures) {
        if (r.quantity == q)
            return r;
    }
    return kFigures[0];
}

using Action = CommandLine::Action;

// clang-format off
constexpr std::array<OptionRow, kOptionCount> kOptions {{
    inputOption(Option::Power, Input::Power),
    inputOption(Option::Sensitivity, Input::Sensitivity),
    inputOption(Option::Distance, Input::Distance),
    {Option::Range, ValueKind::PowerRange, Action::OpenWindow, {},
     u"range", {}, {}, u"power range in watts"},
    figureOption(Option::TargetSpl, Quantity::TargetSpl, u"target-spl", u"DB",
                 u"instead of --power: the level wanted at the distance, in dB SPL, all speakers "
                 u"together; gives the power each speaker needs"),
    figureOption(Option::Headroom, Quantity::Headroom, u"headroom", u"DB",
                 u"dB kept above the level for the peaks (crest factor): the power is that of "
                 u"the peaks, the average power is the power less the headroom (default 0)"),
    figureOption(Option::Speakers, Quantity::Speakers, u"speakers", u"N",
                 u"identical speakers, each with the power, at the distance, summed as "
                 u"incoherent sources, +10 log10 N dB (default 1)"),
    figureOption(Option::Sensitivity2v83, Quantity::Sensitivity2v83, u"sensitivity-2v83",
                 u"DB",
                 u"instead of --sensitivity, where the datasheet rates the sensitivity at 2.83 V "
                 u"and 1 m rather than at 1 W and 1 m: dB SPL at 2.83 V, with --impedance"),
    figureOption(Option::Impedance, Quantity::Impedance, u"impedance", u"OHMS",
                 u"the speaker's nominal impedance in ohms, that of its 2.83 V rating"),
    {Option::Placement, ValueKind::Placement, Action::OpenWindow, Quantity::BoundaryGain,
     u"placement", {}, {},
     u"where the speakers stand, for either question, and the boundary gain it adds"},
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
    Option::Help,        Option::Version,         Option::Range,     Option::Power,
    Option::Sensitivity, Option::Distance,        Option::TargetSpl, Option::Headroom,
    Option::Speakers,    Option::Sensitivity2v83, Option::Impedance, Option::Placement,
    Option::Print};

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
            if (i != numbers || row.quantity != Quantity(i))
                return false;
            ++numbers;
        } else if (row.name.empty()) {
            return false;
        }
    }
    return numbers == kInputCount;
}
static_assert(rowsComplete(), "one row per Option in its order, the inputs' options first");

constexpr bool figuresHaveRules()
{
    for (const OptionRow &row : kOptions) {
        if (row.value != ValueKind::Figure)
            continue;
        bool found = false;
        for (const FigureRule &f : kFigures)
            found = found || f.quantity == row.quantity;
        if (!found)
            return false;
    }
    return true;
}
static_assert(figuresHaveRules(), "every figure's option has its rule in kFigures");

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

Input inputOf(const OptionRow &row)
{
    return Input(std::size_t(row.quantity));
}

// The option that gives a quantity.
Option optionFor(Quantity q)
{
    for (const OptionRow &r : kOptions) {
        if ((r.value == ValueKind::Number || r.value == ValueKind::Figure) && r.quantity == q)
            return r.option;
    }
    return Option::NOptions;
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
    const ValueRange q = questionRange(c.input);
    words += QStringLiteral("; with --print %1 to %2")
                 .arg(number(q.minimum, point), number(q.maximum, point));
    if (c.input == Input::Distance)
        words += QStringLiteral("; in feet with ft (15ft)");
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
    case ValueKind::Figure:
        break;
    case ValueKind::Number: {
        const InputColumn &c = inputColumn(inputOf(row));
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
    case ValueKind::Placement: {
        QStringList described;
        for (const PlacementRow &p : kPlacements) {
            s.words += p.name.toString();
            described += QStringLiteral("%1 (+%3 dB: %2)")
                             .arg(p.name, p.words, number(p.gainDb, QLocale::c()));
        }
        s.help += QStringLiteral(": ") + alternatives(described)
            + QStringLiteral(" (default %1)").arg(s.words.constFirst());
        break;
    }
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

// Where the values go, which sets what an input takes: the window, on its power range (its
// sliders' ranges), or --print (the question's limits).
struct Destination
{
    PowerRange range = powerRanges().front().range;
    bool isPrint = false;

    ValueRange of(Input input) const
    {
        return isPrint ? questionRange(input) : inputRange(input, range);
    }
};

// What an input's option accepts where its value goes: with --print the question's limits; for
// the window its slider's range on the given power range, and on the largest if that is another.
QString acceptedNumbers(Input input, Destination to, const QLocale &locale)
{
    const InputColumn &c = inputColumn(input);
    const ValueRange r = to.of(input);
    QString s = QStringLiteral("give a number from %1 to %2 %3")
                    .arg(number(r.minimum, locale), number(r.maximum, locale), c.unit);
    const PowerRangeRow &largest = powerRanges().back();
    if (input == Input::Power && !to.isPrint && to.range != largest.range) {
        s += QStringLiteral(" (to %1 %2 with %3)")
                 .arg(number(largest.maximum, locale), c.unit, largestRangeOption());
    }
    if (input == Input::Distance)
        s += QStringLiteral(", or feet with ft");
    return s;
}

// Why the window refuses a value that --print would take: its slider's range (the largest power
// range's for the power).
QString beyondTheSlider(Input input, const QLocale &locale)
{
    const InputColumn &c = inputColumn(input);
    const ValueRange r = inputRange(input, powerRanges().back().range);
    return QStringLiteral("the window's slider goes from %1 to %2 %3: give --print for the figures")
        .arg(number(r.minimum, locale), number(r.maximum, locale), c.unit);
}

// What an option's value may be, where the values go.
QString accepted(Option option, Destination to, const QLocale &locale)
{
    switch (row(option).value) {
    case ValueKind::None:
        break;
    case ValueKind::Number:
        return acceptedNumbers(inputOf(row(option)), to, locale);
    case ValueKind::Figure:
        return figureRule(row(option).quantity).accepts.toString();
    case ValueKind::PowerRange:
    case ValueKind::Placement:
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
    c.error = kProgram + QStringLiteral(": ") + escapedControls(line) + QStringLiteral("\nTry '")
        + kProgram + QStringLiteral(" --help'.");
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

// The option a name without dashes names ("power", "h"), if any.
std::optional<Option> optionNamed(QStringView name)
{
    for (const CommandLineOption &s : commandLineOptions()) {
        if (name == s.name || (!s.shortName.isEmpty() && name == s.shortName))
            return s.option;
    }
    return std::nullopt;
}

// How each option was typed ("-power", "--power", "-h"), once per occurrence, read from the
// arguments as QCommandLineParser reads them (a value apart from its option is the next
// argument); and the first option whose value is missing because the argument after it is itself
// an option ("--power --print json"). A negative number is a value, not an option.
struct TypedOptions
{
    std::array<QStringList, kOptionCount> typed;
    std::optional<Option> missingValue;
    QString missingTyped;

    // The option as typed: its first occurrence, or `occurrence`; "--name" when not given.
    QString operator()(Option option, qsizetype occurrence = 0) const
    {
        return typed[std::size_t(option)].value(
            occurrence, QStringLiteral("--") + commandLineOption(option).name);
    }
};

TypedOptions typedOptions(const QStringList &arguments)
{
    TypedOptions t;
    const auto named = [](const QString &a) -> std::optional<std::pair<Option, QString>> {
        if (a.size() < 2 || !a.startsWith(u'-') || a == QLatin1String("--"))
            return std::nullopt;
        const qsizetype dashes = a.startsWith(QLatin1String("--")) ? 2 : 1;
        const QString name = a.mid(dashes).section(u'=', 0, 0);
        if (const std::optional<Option> o = optionNamed(name))
            return std::pair {*o, a.left(dashes) + name};
        return std::nullopt;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--"))
            break;
        const auto option = named(a);
        if (!option)
            continue;
        t.typed[std::size_t(option->first)] += option->second;
        const bool takesValue = !commandLineOption(option->first).valueName.isEmpty();
        if (!takesValue || a.contains(u'='))
            continue;
        if (i + 1 < arguments.size() && named(arguments[i + 1])) {
            t.missingValue = option->first;
            t.missingTyped = option->second;
            return t;
        }
        ++i; // its value
    }
    return t;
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
            return accepted(s.option, Destination {}, locale);
    }
    return optionsSummary();
}

// Reads one number of an option's value: the error's reason when it is refused.
std::variant<double, QString> readNumber(const QString &text, const QLocale &locale)
{
    const std::optional<double> v = readTypedNumber(text, locale);
    if (const std::optional<double> grouped = groupedReading(text, v, locale)) {
        return QStringLiteral("group separators are refused: for %1, give %1")
            .arg(number(*grouped, locale));
    }
    if (!v)
        return QString();
    return *v + 0.0; // "-0" is 0: no "-0.0 W" in the log, no -0.0 in JSON
}

// Whether `v` is a value `option` takes where the values go.
bool isAccepted(Option option, double v, Destination to)
{
    const OptionRow &r = row(option);
    if (r.value == ValueKind::Number)
        return to.of(inputOf(r)).contains(v);
    const FigureRule &f = figureRule(r.quantity);
    return std::isfinite(v) && (f.isMinimumAccepted ? v >= f.minimum : v > f.minimum)
        && v <= f.maximum && (!f.isWhole || v == std::floor(v));
}

// The unit that ends a distance's number, taken off it: its size in metres, or nothing where the
// number has none.
std::optional<double> takeUnit(QString &part)
{
    QString t = part;
    while (!t.isEmpty() && (t.back().isSpace()))
        t.chop(1);
    for (const DistanceUnit &u : kDistanceUnits) {
        if (t.endsWith(u.name)) {
            part = t.chopped(u.name.size());
            return u.metres;
        }
    }
    return std::nullopt;
}

// Reads `text`, the value given to `option`, into `o`; gives the error's line when it is refused.
std::optional<QString> readValue(Option option, const QString &typed, const QString &text,
                                 StartOptions &o, bool isPrint, const QLocale &locale)
{
    const CommandLineOption &s = commandLineOption(option);
    const Destination to {o.powerRange, isPrint};
    const auto refused = [&](const QString &why) {
        return QStringLiteral("%1 '%2' is not accepted; %3").arg(typed, text, why);
    };
    switch (row(option).value) {
    case ValueKind::None:
        return std::nullopt;
    case ValueKind::Number:
    case ValueKind::Figure: {
        // One number, or FROM:TO:STEP; a distance's in metres or feet.
        QStringList parts = text.split(u':');
        if (parts.size() != 1 && parts.size() != 3)
            return refused(QStringLiteral("a range is FROM:TO:STEP; ")
                           + accepted(option, to, locale));
        const bool isDistance =
            row(option).value == ValueKind::Number && inputOf(row(option)) == Input::Distance;
        std::optional<double> unit;
        for (QString &part : parts) {
            const std::optional<double> u = isDistance ? takeUnit(part) : std::nullopt;
            if (u && unit && *u != *unit)
                return refused(QStringLiteral("give the range in one unit, after TO (1:50:1ft)"));
            if (u)
                unit = u;
        }
        double numbers[3] = {};
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const std::variant<double, QString> v = readNumber(parts[i], locale);
            if (const QString *why = std::get_if<QString>(&v))
                return refused(why->isEmpty() ? accepted(option, to, locale) : *why);
            numbers[i] = std::get<double>(v);
        }
        const double metres = unit.value_or(1);
        Span span = Span::single(numbers[0] * metres);
        if (parts.size() == 3) {
            // The values with the decimals FROM and STEP were typed with.
            const int decimals =
                std::max(typedDecimals(parts[0], locale), typedDecimals(parts[2], locale));
            span = Span::typed(numbers[0], numbers[1], numbers[2], decimals, metres);
            if (!(span.step > 0))
                return refused(QStringLiteral("give a range FROM:TO:STEP with a STEP above 0"));
            if (span.from > span.to) {
                return refused(QStringLiteral("give a range FROM:TO:STEP with FROM at most TO"));
            }
            if (span.count() > kMaxRows) {
                return refused(
                    QStringLiteral("it has more than %1 values; give a larger STEP").arg(kMaxRows));
            }
        }
        // The values lie between the first and the last; a range of whole numbers steps by one.
        const bool wholeStep = row(option).value != ValueKind::Figure
            || !figureRule(row(option).quantity).isWhole || span.step == std::floor(span.step);
        const auto takes = [&](Destination d) {
            return isAccepted(option, span.from, d) && isAccepted(option, span.last(), d)
                && wholeStep;
        };
        if (!takes(to)) {
            // The window refuses what its sliders cannot show, and says so where --print would
            // take it.
            const Destination print {o.powerRange, true};
            if (!isPrint && row(option).value == ValueKind::Number && takes(print)
                && !takes({powerRanges().back().range, false}))
                return refused(beyondTheSlider(inputOf(row(option)), locale));
            return refused(accepted(option, to, locale));
        }
        const Quantity q = row(option).quantity;
        o.question.spans[std::size_t(q)] = span;
        o.question.given[std::size_t(q)] = true;
        if (row(option).value == ValueKind::Number)
            o.values[std::size_t(q)] = span.from;
        return std::nullopt;
    }
    case ValueKind::Placement: {
        const qsizetype i = s.words.indexOf(text);
        if (i < 0)
            return refused(accepted(option, to, locale));
        const Quantity q = row(option).quantity;
        o.question.spans[std::size_t(q)] = Span::single(kPlacements[std::size_t(i)].gainDb);
        o.question.given[std::size_t(q)] = true;
        return std::nullopt;
    }
    case ValueKind::PowerRange: {
        const qsizetype i = s.words.indexOf(text);
        if (i < 0)
            return refused(accepted(option, to, locale));
        o.powerRange = powerRanges()[std::size_t(i)].range;
        return std::nullopt;
    }
    case ValueKind::PrintFormat: {
        const qsizetype i = s.words.indexOf(text);
        if (i < 0)
            return refused(accepted(option, to, locale));
        o.print = printFormats()[std::size_t(i)].format;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// The options given, with their values as typed, by Option.
struct GivenOptions
{
    std::array<bool, kOptionCount> isSet {};
    std::array<QString, kOptionCount> text;
    TypedOptions typed;

    bool contains(Option option) const { return isSet[std::size_t(option)]; }
    // "-power '1:100:1'": an option as typed, with its value.
    QString operator()(Option option) const
    {
        return QStringLiteral("%1 '%2'").arg(typed(option), text[std::size_t(option)]);
    }
};

// "--print text, json, jsonl or csv": the formats that write rows (all but RTF).
QString rowFormats()
{
    QStringList words;
    for (const PrintFormatRow &f : printFormats()) {
        if (f.format != PrintFormat::Rtf)
            words += f.name.toString();
    }
    return QStringLiteral("--print ") + alternatives(words);
}

// What the options ask for together, once each is read: a question that can be answered, a
// table only where rows are printed, the window only where it can show it. Sets the window's
// start values from the first row.
std::optional<QString> checkQuestion(StartOptions &o, const GivenOptions &given,
                                     const QLocale &locale)
{
    Question &q = o.question;
    const auto isGiven = [&](Option option) { return given.contains(option); };
    // An option as typed where it is given, else its long name.
    const auto name = [&](Option option) { return given.typed(option); };
    if (isGiven(Option::Power) && isGiven(Option::TargetSpl)) {
        return QStringLiteral("%1 and %2 are two questions; give one of them")
            .arg(name(Option::Power), name(Option::TargetSpl));
    }
    if (isGiven(Option::Sensitivity) && isGiven(Option::Sensitivity2v83)) {
        return QStringLiteral("%1 (at 1 W) and %2 (at 2.83 V) are two ratings of the same "
                              "sensitivity; give one of them")
            .arg(name(Option::Sensitivity), name(Option::Sensitivity2v83));
    }
    if (isGiven(Option::Sensitivity2v83) && !isGiven(Option::Impedance)) {
        return QStringLiteral("%1 needs %2, the impedance its 2.83 V rating is for")
            .arg(name(Option::Sensitivity2v83), name(Option::Impedance));
    }
    if (isGiven(Option::Impedance) && !isGiven(Option::Sensitivity2v83)) {
        return QStringLiteral("%1 is the impedance of a 2.83 V rating; give it with %2")
            .arg(name(Option::Impedance), name(Option::Sensitivity2v83));
    }

    // Where the rows go.
    const std::optional<PrintFormat> print = o.print;
    if (q.isTable()) {
        const Option first = optionFor(q.ranges.front());
        if (!print || *print == PrintFormat::Rtf) {
            return QStringLiteral("%1 is a range, and %2 shows one state; give %3 for a table")
                .arg(given(first),
                     print ? QStringLiteral("--print rtf") : QStringLiteral("the window"),
                     rowFormats());
        }
        if (q.rowCount() > kMaxRows) {
            QStringList ranges;
            for (Quantity r : q.ranges)
                ranges += given(optionFor(r));
            return QStringLiteral("%1 give more than %2 rows; give fewer values")
                .arg(alternatives(ranges).replace(QStringLiteral(" or "), QStringLiteral(" and ")))
                .arg(kMaxRows);
        }
    }
    // The window shows one speaker in free space at one power: it finds that power for several
    // speakers, a headroom or a placement with --target-spl. --print writes every figure of
    // one state in every format.
    if (!print && !q.isReverse()) {
        const auto notInWindow = [&](Option option, const QString &what) {
            return QStringLiteral("the window shows %1; give --print for %2, or %3 for the power "
                                  "it needs")
                .arg(what, given(option), name(Option::TargetSpl));
        };
        if (q.span(Quantity::Speakers).from != 1)
            return notInWindow(Option::Speakers, QStringLiteral("one speaker"));
        if (q.span(Quantity::Headroom).from != 0)
            return notInWindow(Option::Headroom, QStringLiteral("no average power"));
        if (q.span(Quantity::BoundaryGain).from != 0)
            return notInWindow(Option::Placement, QStringLiteral("a speaker in free space"));
    }

    // Every row can be computed: the extremes of each figure are at the corners of the ranges.
    const Destination to {o.powerRange, print.has_value()};
    const ValueRange sensitivities = to.of(Input::Sensitivity);
    const ValueRange powers = to.of(Input::Power);
    const PowerRangeRow &largest = powerRanges().back();
    for (const Quantities &corner : q.corners()) {
        const Row r = computeRow(q, corner);
        const double sensitivity = r.value(Quantity::Sensitivity);
        if (q.isRated() && !sensitivities.contains(sensitivity)) {
            const bool isPrintable =
                !print && questionRange(Input::Sensitivity).contains(sensitivity);
            return QStringLiteral("%1 is not accepted; at %2 and %3 ohms it is %4 dB at 1 W, "
                                  "and %5 from %6 to %7 dB%8")
                .arg(given(Option::Sensitivity2v83),
                     number(corner[std::size_t(Quantity::Sensitivity2v83)], locale)
                         + QStringLiteral(" dB"),
                     number(corner[std::size_t(Quantity::Impedance)], locale),
                     formatFixed(sensitivity, 2, locale),
                     isPrintable ? QStringLiteral("the window's slider goes")
                                 : QStringLiteral("that must lie"),
                     number(sensitivities.minimum, locale), number(sensitivities.maximum, locale),
                     isPrintable ? QStringLiteral(": give --print for the figures") : QString());
        }
        const double power = r.value(Quantity::Power);
        if (q.isReverse()) {
            if (!(power >= std::numeric_limits<double>::min())) {
                return QStringLiteral("%1 is not accepted; it needs no power (less than %2 W): "
                                      "give a higher level")
                    .arg(given(Option::TargetSpl),
                         format(u"%.3g", {std::numeric_limits<double>::min()}, locale));
            }
            if (!print && power > largest.maximum) {
                return QStringLiteral("%1 needs %2 W for each speaker, more than the window's "
                                      "%3 W; give --print for the figures")
                    .arg(given(Option::TargetSpl), number(power, locale),
                         number(largest.maximum, locale));
            }
            if (print && !(power <= powers.maximum)) {
                const QString most = number(powers.maximum, locale);
                return QStringLiteral("%1 is not accepted; it needs %2: give a lower level")
                    .arg(given(Option::TargetSpl),
                         std::isfinite(power)
                             ? QStringLiteral("%1 W for each speaker, more than %2 W")
                                   .arg(number(power, locale), most)
                             : QStringLiteral("more than %1 W for each speaker").arg(most));
            }
        }
        // A headroom so large that the average power is no number any more.
        if (power > 0 && !(r.averagePower >= std::numeric_limits<double>::min())) {
            return QStringLiteral("%1 is not accepted; it leaves an average power below %2 W: "
                                  "give a smaller headroom")
                .arg(given(Option::Headroom),
                     format(u"%.3g", {std::numeric_limits<double>::min()}, locale));
        }
    }

    // The window opens at the first row: the power found, in a range that holds it, and the
    // sensitivity at 1 W.
    const Row first = computeRow(q, q.firstValues());
    for (std::size_t i = 0; i < kInputCount; ++i)
        o.values[i] = first.values[i];
    if (q.isReverse() && first.powerRange && *first.powerRange > o.powerRange)
        o.powerRange = *first.powerRange;
    return std::nullopt;
}

// One option's lines of --help: the option in a column of its own, the words wrapped beside it to
// 82 columns, the width of the help's other paragraphs.
QString helpEntry(const QString &option, const QString &words)
{
    constexpr qsizetype kIndent = 21;
    constexpr qsizetype kWidth = 82;
    QString out = QStringLiteral("  ") + option.leftJustified(kIndent - 3) + u' ';
    if (out.size() > kIndent) // a long option has its words on the lines below
        out = QStringLiteral("  ") + option + u'\n' + QString(kIndent, u' ');
    qsizetype column = kIndent;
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

QString escapedControls(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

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
    const TypedOptions typed = typedOptions(ours);
    const auto needsValue = [&locale](const QString &option, const QString &name) {
        return failure(QStringLiteral("%1 needs a value; ").arg(option)
                       + whatOptionAccepts(name, locale));
    };
    if (typed.missingValue)
        return needsValue(typed.missingTyped, commandLineOption(*typed.missingValue).name);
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
        if (m.captured(1) == QLatin1String("Missing"))
            return needsValue(m.captured(2), name);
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
            return failure(
                QStringLiteral("%1 is given more than once; give it once").arg(typed(option, 1)));
        }
    }

    CommandLine c;
    GivenOptions givenOptions;
    givenOptions.typed = typed;
    // Values for --print are held to the question's limits, those for the window to its sliders.
    const bool isPrint = parser.isSet(options[std::size_t(Option::Print)]);
    for (Option option : kReadOrder) {
        const QCommandLineOption &o = options[std::size_t(option)];
        if (!parser.isSet(o))
            continue;
        givenOptions.isSet[std::size_t(option)] = true;
        givenOptions.text[std::size_t(option)] = parser.value(o);
        if (const std::optional<QString> refused =
                readValue(option, typed(option), parser.value(o), c.options, isPrint, locale))
            return failure(*refused);
        const CommandLineOption &s = commandLineOption(option);
        if (s.action != CommandLine::Action::OpenWindow) {
            c.action = s.action;
            // Help and version need none of the values.
            if (s.valueName.isEmpty())
                return c;
        }
    }
    // The ranges in the order they were given.
    for (const QString &name : given) {
        for (std::size_t i = 0; i < kOptionCount; ++i) {
            if (!options[i].names().contains(name))
                continue;
            const OptionRow &r = kOptions[i];
            const bool isNumber = r.value == ValueKind::Number || r.value == ValueKind::Figure;
            if (isNumber && c.options.question.span(r.quantity).isRange())
                c.options.question.ranges.push_back(r.quantity);
        }
    }
    if (const std::optional<QString> refused = checkQuestion(c.options, givenOptions, locale))
        return failure(*refused);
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
    // The values' forms wrapped under the program's name, the output's on the last of them.
    const QString indent(23, u' ');
    QString usage = QStringLiteral("Usage: WattsToDecibels");
    qsizetype column = usage.size();
    for (const QString &v : values + outputs) {
        if (column + 1 + v.size() > 82) {
            usage += u'\n' + indent.left(22);
            column = 22;
        }
        usage += u' ' + v;
        column += 1 + v.size();
    }
    return usage
        + QStringLiteral(
              "\n"
              "       WattsToDecibels %1\n"
              "\n"
              "Loudspeaker sound pressure levels at 1 m and at the listening distance, from the\n"
              "amplifier power, the speaker's sensitivity and the distance; or, with\n"
              "--target-spl, the power each speaker needs for a level at the distance. Without\n"
              "--print the window opens with the values given (with --target-spl, at the power\n"
              "found, in the 1 kW range above 100 W); it takes the values its sliders take.\n"
              "--print takes wider ones and writes the figures of the question in any format.\n"
              "\n"
              "Options:\n"
              "%2"
              "\n"
              "Numbers are read in the user's locale (LC_ALL, LC_NUMERIC, LANG) as the value\n"
              "dialogs read them, but for one case. Both take the locale's decimal separator\n"
              "and, where that is a point or a comma, the other of the two once in its place\n"
              "(12.5 and 12,5), blanks around, a sign and an exponent (1e2); neither takes nan,\n"
              "inf or a group separator. The case: a number that the locale would read as\n"
              "grouped is refused here (1,000 under en_US: give 1000), where a dialog reads it\n"
              "with the other separator as a decimal point (1,000 is 1 there). A number that\n"
              "starts with 0 is never a grouped one (0,005 is 0.005 under en_US, in both).\n"
              "Numbers are written in the locale. A bad option or value ends the program with\n"
              "status 2; control characters in what it quotes are written as \\xHH.\n"
              "\n"
              "Any number may be a range FROM:TO:STEP, the values FROM, FROM+STEP, ... up to TO\n"
              "(1:10:0.5), each written with the decimals of FROM and STEP. With --print text,\n"
              "json, jsonl or csv the program then prints a row for every combination of the\n"
              "ranges, the first range given changing slowest, at most 10000000 rows. csv\n"
              "writes a header row and a point as the decimal separator in every locale; text\n"
              "writes an aligned table. A distance may end in m or ft (15ft, 10:50:5ft); the\n"
              "rows are in metres.\n"
              "\n"
              "The formulas (S sensitivity at 1 W and 1 m, P power of each speaker, D distance,\n"
              "N speakers, H headroom, B boundary gain of the placement; dB, W, m):\n"
              "  level at 1 m, one speaker   S + 10 log10 P\n"
              "  level at the distance       S + 10 log10 P - 20 log10 D + 10 log10 N + B\n"
              "  power for the level L       10^((L - S - B + 20 log10 D - 10 log10 N + H) / 10)\n"
              "  average power               P / 10^(H / 10)\n"
              "  S from S' at 2.83 V into Z  S' - 10 log10(2.83^2 / Z)\n"
              "  RMS voltage across R ohms   sqrt(P R)\n"
              "  a distance in feet, in m    ft x 0.3048\n"
              "\n"
              "Examples:\n"
              "  WattsToDecibels --target-spl 95 --headroom 6 --speakers 2 --distance 4 \\\n"
              "      --sensitivity-2v83 89 --impedance 4 --print json\n"
              "    95 dB SPL at 4 m from two speakers rated 89 dB at 2.83 V into 4 ohms, with\n"
              "    6 dB for the peaks: each needs 253.9 W for the peaks, 63.8 W on average\n"
              "  WattsToDecibels --target-spl 85 --headroom 12 --sensitivity 98 --distance 15 \\\n"
              "      --print text\n"
              "    85 dB SPL at 15 m from a 98 dB speaker with 12 dB for the peaks: 178.7 W\n"
              "  WattsToDecibels --distance 1:20:0.5 --print csv > levels.csv\n"
              "  WattsToDecibels --power 1:100:1 --print csv | gnuplot -e \"set terminal dumb; \\\n"
              "      set datafile separator ','; set key autotitle columnhead; \\\n"
              "      plot '/dev/stdin' using 1:5 with lines title 'dB SPL at 2 m'\"\n"
              "\n"
              "To report a bug, see the README that comes with the source: the project has no\n"
              "public address.\n")
              .arg(alone.join(QStringLiteral(" | ")), entries);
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
