#include "app/CommandLine.h"

#include "app/frmMain.h"
#include "core/Format.h"
#include "core/Inputs.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "core/NumberParse.h"
#include "core/Rtf.h"
#include "version.h"
#include "widgets/TrackBar.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRadioButton>
#include <QRegularExpression>

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace wtd {

// ---- Reading the command line

namespace {

const QString kProgram = QStringLiteral("WattsToDecibels");

// "--power W, --sensitivity DB, --distance M, --range 100|1000": the inputs' options, from the
// table of the inputs.
QString inputOptions(const QString &separator, bool bracketed)
{
    QStringList ranges;
    for (const PowerRangeRow &r : powerRanges())
        ranges += r.optionValue.toString();
    QStringList options;
    for (const InputColumn &c : inputColumns())
        options += QStringLiteral("--%1 %2").arg(c.optionName, c.optionValueName);
    options += QStringLiteral("--range ") + ranges.join(u'|');
    if (bracketed) {
        for (QString &o : options)
            o = u'[' + o + u']';
    }
    return options.join(separator);
}

QString optionsSummary()
{
    return QStringLiteral("the options are ") + inputOptions(QStringLiteral(", "), false)
        + QStringLiteral(", --print text|rtf|json, --help, --version");
}

const InputColumn *inputOption(QStringView name)
{
    for (const InputColumn &c : inputColumns()) {
        if (c.optionName == name)
            return &c;
    }
    return nullptr;
}

QString rangeValues(QStringView separator)
{
    QStringList values;
    for (const PowerRangeRow &r : powerRanges())
        values += r.optionValue.toString();
    return values.join(separator);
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

QString number(double v, const QLocale &locale)
{
    return format(u"%g", {v}, locale);
}

QString accepted(Input input, PowerRange range, const QLocale &locale)
{
    const InputColumn &c = inputColumn(input);
    const ValueRange r = inputRange(input, range);
    QString s = QStringLiteral("give a number from %1 to %2 %3")
                    .arg(number(r.minimum, locale), number(r.maximum, locale), c.unit);
    const PowerRangeRow &largest = powerRanges().back();
    if (input == Input::Power && range != largest.range) {
        s += QStringLiteral(" (to %1 %2 with --range %3)")
                 .arg(number(largest.maximum, locale), c.unit, largest.optionValue);
    }
    return s;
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

QString whatOptionAccepts(const QString &option, const QLocale &locale)
{
    if (const InputColumn *c = inputOption(option))
        return accepted(c->input, powerRanges().front().range, locale);
    if (option == QLatin1String("range"))
        return QStringLiteral("give ") + rangeValues(u" or ");
    if (option == QLatin1String("print"))
        return QStringLiteral("give text, rtf or json");
    return optionsSummary();
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QLocale &locale)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    std::vector<QCommandLineOption> inputs;
    for (const InputColumn &c : inputColumns()) {
        inputs.emplace_back(c.optionName.toString(), QString(), c.optionValueName.toString());
        parser.addOption(inputs.back());
    }
    const QCommandLineOption range(QStringLiteral("range"), QString(), rangeValues(u"|"));
    const QCommandLineOption print(QStringLiteral("print"), QString(), QStringLiteral("FORMAT"));
    parser.addOptions({help, version, range, print});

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
    std::vector<const QCommandLineOption *> all = {&help, &version, &range, &print};
    for (const QCommandLineOption &o : inputs)
        all.push_back(&o);
    for (const QCommandLineOption *o : all) {
        qsizetype count = 0;
        for (const QString &name : o->names())
            count += given.count(name);
        if (count > 1) {
            return failure(QStringLiteral("--%1 is given more than once; give it once")
                               .arg(o->names().constLast()));
        }
    }

    CommandLine c;
    if (parser.isSet(help)) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (parser.isSet(version)) {
        c.action = CommandLine::Action::Version;
        return c;
    }

    StartOptions &o = c.options;
    if (parser.isSet(range)) {
        const QString r = parser.value(range);
        const PowerRangeRow *row = nullptr;
        for (const PowerRangeRow &candidate : powerRanges()) {
            if (candidate.optionValue == r)
                row = &candidate;
        }
        if (!row) {
            return failure(QStringLiteral("--range '%1' is not accepted; give %2")
                               .arg(r, rangeValues(u" or ")));
        }
        o.powerRange = row->range;
    }
    for (const InputColumn &c : inputColumns()) {
        const QCommandLineOption &option = inputs[std::size_t(c.input)];
        if (!parser.isSet(option))
            continue;
        const QString text = parser.value(option);
        const std::optional<double> v = readTypedNumber(text, locale);
        if (const std::optional<double> grouped = groupedReading(text, v, locale)) {
            return failure(QStringLiteral("--%1 '%2' is not accepted; group separators are "
                                          "refused: for %3, give %3")
                               .arg(c.optionName, text, number(*grouped, locale)));
        }
        if (!v || !inputRange(c.input, o.powerRange).contains(*v)) {
            return failure(QStringLiteral("--%1 '%2' is not accepted; %3")
                               .arg(c.optionName, text, accepted(c.input, o.powerRange, locale)));
        }
        o.values[std::size_t(c.input)] =
            *v + 0.0; // "-0" is 0: no "-0.0 W" in the log, no -0.0 in JSON
    }
    if (parser.isSet(print)) {
        const QString p = parser.value(print);
        if (p == QLatin1String("text"))
            o.print = StartOptions::Print::Text;
        else if (p == QLatin1String("rtf"))
            o.print = StartOptions::Print::Rtf;
        else if (p == QLatin1String("json"))
            o.print = StartOptions::Print::Json;
        else
            return failure(
                QStringLiteral("--print '%1' is not accepted; give text, rtf or json").arg(p));
        c.action = CommandLine::Action::Print;
    }
    return c;
}

// ---- Help and version

namespace {

// One option's lines of --help: the option in a column of its own, the words wrapped to 79
// columns beside it.
QString helpEntry(const QString &option, const QString &words)
{
    constexpr qsizetype kIndent = 21;
    constexpr qsizetype kWidth = 79;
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

// The inputs' and the range's lines of --help, from the table of the inputs. Numbers in the help
// are written with a point whatever the locale.
QString inputHelp()
{
    const auto n = [](double v) { return number(v, QLocale::c()); };
    const PowerRangeRow &start = powerRanges().front();
    const PowerRangeRow &largest = powerRanges().back();
    QString out;
    for (const InputColumn &c : inputColumns()) {
        const ValueRange r = inputRange(c.input, start.range);
        QString words =
            QStringLiteral("%1, %2 to %3").arg(c.optionHelp, n(r.minimum), n(r.maximum));
        if (c.input == Input::Power) {
            words += QStringLiteral(", or %1 to %2 with --range %3")
                         .arg(n(r.minimum), n(largest.maximum), largest.optionValue);
        }
        words += QStringLiteral(" (default %1)").arg(n(c.position));
        out += helpEntry(QStringLiteral("--%1 %2").arg(c.optionName, c.optionValueName), words);
    }
    out += helpEntry(QStringLiteral("--range ") + rangeValues(u"|"),
                     QStringLiteral("power range in watts (default %1)").arg(start.optionValue));
    return out;
}

} // namespace

QString commandLineHelp()
{
    return QStringLiteral(
               "Usage: WattsToDecibels %1\n"
               "                       [--print FORMAT]\n"
               "       WattsToDecibels --help | --version\n"
               "\n"
               "Loudspeaker sound pressure levels at 1 m and at the listening distance, from the\n"
               "amplifier power, the speaker's sensitivity and the distance. Without --print the\n"
               "window opens with the values given.\n"
               "\n"
               "Options:\n"
               "%2"
               "  --print FORMAT     write the results to standard output instead of opening the\n"
               "                     window: text (the log's lines), rtf (the coloured log as "
               "RTF)\n"
               "                     or json (the unrounded figures)\n"
               "  -h, --help         show this help\n"
               "  -v, --version      show the version, copyright and licence\n"
               "\n"
               "Numbers are read and written in the user's locale (LC_ALL, LC_NUMERIC, LANG), "
               "with\n"
               "its decimal separator; where that is a point or a comma, the other of the two is\n"
               "taken for it as well (12.5 and 12,5). A group separator is refused, also where\n"
               "that swap would read the number as a decimal (1,000 under en_US: give 1000). A\n"
               "bad option or value ends the program with status 2.\n"
               "\n"
               "Report bugs to: maintainers@wattstodecibels.org\n")
        .arg(inputOptions(QStringLiteral(" "), true), inputHelp());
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

// ---- Printing the figures

namespace {

// JSON numbers: the shortest text that reads back as the same double, always with a point or an
// exponent. std::to_chars ignores the C library's locale.
QByteArray jsonNumber(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    QByteArray s(buf, ec == std::errc() ? int(end - buf) : 0);
    if (!s.contains('.') && !s.contains('e'))
        s += ".0";
    return s;
}

// Written by hand rather than through QJsonDocument: QJsonObject sorts its keys and writes a whole
// double without a point ("10"), while the figures keep their order and always read as decimals.
QByteArray jsonLevels(const LevelValues &v)
{
    const auto level = [&v](double SoundLevels::*x) {
        return v.sound ? jsonNumber((*v.sound).*x) : "null";
    };
    QByteArray out = "{\"power_w\": " + jsonNumber(v.ElecPower) + ", \"sensitivity_db\": "
        + jsonNumber(v.SpeakerSensitivity) + ", \"distance_m\": " + jsonNumber(v.SpeakerDistance)
        + ", \"spl_1m_db\": " + level(&SoundLevels::SplAt1m)
        + ", \"spl_distance_db\": " + level(&SoundLevels::SplAtDistance)
        + ", \"attenuation_db\": " + level(&SoundLevels::DistanceLossDb) + ", \"vrms\": {";
    const char *sep = "";
    for (int ohms : kLoadOhms) {
        out += sep;
        out += '"' + QByteArray::number(ohms) + "\": " + jsonNumber(rmsVoltage(v.ElecPower, ohms));
        sep = ", ";
    }
    out += "}}\n";
    return out;
}

} // namespace

QByteArray printedLevels(const StartOptions &options, const QLocale &locale)
{
    const LevelValues v = levelsFor(options.values);
    switch (options.print) {
    case StartOptions::Print::Json:
        return jsonLevels(v);
    case StartOptions::Print::Text:
    case StartOptions::Print::Rtf: {
        const RtfDocument doc =
            logDocument(logElements(v, locale), kLogFontFamily.toString(),
                        rtfHalfPointsForPixels(kLogFontPixels), clBlack, kLogBackground);
        return options.print == StartOptions::Print::Rtf ? writeRtf(doc) : doc.plainText().toUtf8();
    }
    case StartOptions::Print::None:
        break;
    }
    return {};
}

// ---- Applying them to the window

void applyStartOptions(TForm1 &form, const StartOptions &options)
{
    if (options.powerRange != powerRanges().front().range)
        form.rangeButton(options.powerRange)->setChecked(true);
    // A value equal to the current one leaves the window alone, as OK in its dialog would.
    for (const InputColumn &c : inputColumns())
        form.slider(c.input)->setPosition(options.values[std::size_t(c.input)]);
}

// ---- Running without a window

namespace {

bool writeAll(std::FILE *stream, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0;
}

} // namespace

int runWithoutWindow(int &argc, char **argv, const CommandLine &commandLine)
{
    // No window system: the help, the version and the figures need none.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgram);
    QCoreApplication::setApplicationVersion(QStringLiteral(WTD_VERSION_STRING));

    QByteArray out;
    switch (commandLine.action) {
    case CommandLine::Action::Error:
        writeAll(stderr, commandLine.error.toLocal8Bit() + '\n');
        return 2;
    case CommandLine::Action::Help:
        out = commandLineHelp().toUtf8();
        break;
    case CommandLine::Action::Version:
        out = commandLineVersion().toUtf8();
        break;
    case CommandLine::Action::Print:
        out = printedLevels(commandLine.options);
        break;
    case CommandLine::Action::OpenWindow:
        return 2;
    }
    if (!writeAll(stdout, out)) {
        writeAll(stderr,
                 (kProgram + QStringLiteral(": cannot write to standard output\n")).toUtf8());
        return 1;
    }
    return 0;
}

} // namespace wtd
