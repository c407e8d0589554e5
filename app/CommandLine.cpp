#include "app/CommandLine.h"

#include "app/frmMain.h"
#include "core/Format.h"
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
#include <cmath>
#include <cstdio>
#include <optional>

namespace wtd {

namespace {

const QString kProgram = QStringLiteral("WattsToDecibels");

const QString kOptionsSummary =
    QStringLiteral("the options are --power W, --sensitivity DB, --distance M, --range 100|1000, "
                   "--print text|rtf|json, --help, --version");

// The three inputs, with the ranges of their sliders.
struct Input
{
    QString name;
    double StartOptions::*value;
    double min;
    double max;
    QString unit;
};

Input powerInput(bool isRange1000)
{
    return {QStringLiteral("power"), &StartOptions::power, 0, isRange1000 ? 1000.0 : 100.0,
            QStringLiteral("W")};
}

const Input kSensitivity {QStringLiteral("sensitivity"), &StartOptions::sensitivity, 80, 110,
                          QStringLiteral("dB")};
const Input kDistance {QStringLiteral("distance"), &StartOptions::distance, 0.01, 100,
                       QStringLiteral("m")};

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

QString accepted(const Input &in, const QLocale &locale)
{
    QString s = QStringLiteral("give a number from %1 to %2 %3")
                    .arg(number(in.min, locale), number(in.max, locale), in.unit);
    if (in.value == &StartOptions::power && in.max < 1000)
        s += QStringLiteral(" (to 1000 W with --range 1000)");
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
    if (option == QLatin1String("power"))
        return accepted(powerInput(false), locale);
    if (option == QLatin1String("sensitivity"))
        return accepted(kSensitivity, locale);
    if (option == QLatin1String("distance"))
        return accepted(kDistance, locale);
    if (option == QLatin1String("range"))
        return QStringLiteral("give 100 or 1000");
    if (option == QLatin1String("print"))
        return QStringLiteral("give text, rtf or json");
    return kOptionsSummary;
}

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

QByteArray jsonLevels(const LevelValues &v, bool hasLevels)
{
    const auto level = [hasLevels](double x) { return hasLevels ? jsonNumber(x) : "null"; };
    QByteArray out = "{\"power_w\": " + jsonNumber(v.ElecPower) + ", \"sensitivity_db\": "
        + jsonNumber(v.SpeakerSensitivity) + ", \"distance_m\": " + jsonNumber(v.SpeakerDistance)
        + ", \"spl_1m_db\": " + level(v.SplAt1m)
        + ", \"spl_distance_db\": " + level(v.SplAtDistance)
        + ", \"attenuation_db\": " + level(v.DistanceLossDb) + ", \"vrms\": {";
    const char *sep = "";
    for (int ohms : {2, 4, 8, 16}) {
        out += sep;
        out += '"' + QByteArray::number(ohms) + "\": " + jsonNumber(std::sqrt(v.ElecPower * ohms));
        sep = ", ";
    }
    out += "}}\n";
    return out;
}

bool writeAll(std::FILE *stream, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QLocale &locale)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption power(QStringLiteral("power"), QString(), QStringLiteral("W"));
    const QCommandLineOption sensitivity(QStringLiteral("sensitivity"), QString(),
                                         QStringLiteral("DB"));
    const QCommandLineOption distance(QStringLiteral("distance"), QString(), QStringLiteral("M"));
    const QCommandLineOption range(QStringLiteral("range"), QString(), QStringLiteral("100|1000"));
    const QCommandLineOption print(QStringLiteral("print"), QString(), QStringLiteral("FORMAT"));
    parser.addOptions({help, version, power, sensitivity, distance, range, print});

    const QStringList ours = withoutQtOptions(arguments);
    if (!parser.parse(ours)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return failure(
                QStringLiteral("unknown option '%1'; ").arg(typedOption(ours, unknown.constFirst()))
                + kOptionsSummary);
        }
        // Qt's two other refusals, "Missing value after '--power'." and "Unexpected value after
        // '--help=1'.", in our words, then what the option takes.
        static const QRegularExpression refusal(
            QStringLiteral("^(Missing|Unexpected) value after '((-*)([^'=]*)[^']*)'"));
        const QRegularExpressionMatch m = refusal.match(parser.errorText());
        if (!m.hasMatch())
            return failure(parser.errorText() + QStringLiteral("; ") + kOptionsSummary);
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
                       + kOptionsSummary);
    }
    const QStringList given = parser.optionNames(); // one entry per occurrence
    for (const QCommandLineOption *o :
         {&help, &version, &power, &sensitivity, &distance, &range, &print}) {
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
        if (r != QLatin1String("100") && r != QLatin1String("1000"))
            return failure(QStringLiteral("--range '%1' is not accepted; give 100 or 1000").arg(r));
        o.isRange1000 = r == QLatin1String("1000");
    }
    for (const auto &[option, input] :
         {std::pair {&power, powerInput(o.isRange1000)}, std::pair {&sensitivity, kSensitivity},
          std::pair {&distance, kDistance}}) {
        if (!parser.isSet(*option))
            continue;
        const QString text = parser.value(*option);
        // As the value dialogs read a typed number.
        const std::optional<double> v =
            parseLocaleNumber(swapFirstOtherSeparator(text, locale), locale);
        if (const std::optional<double> grouped = groupedReading(text, v, locale)) {
            return failure(QStringLiteral("--%1 '%2' is not accepted; group separators are "
                                          "refused: for %3, give %3")
                               .arg(input.name, text, number(*grouped, locale)));
        }
        if (!v || *v < input.min || *v > input.max) {
            return failure(QStringLiteral("--%1 '%2' is not accepted; %3")
                               .arg(input.name, text, accepted(input, locale)));
        }
        o.*input.value = *v + 0.0; // "-0" is 0: no "-0.0 W" in the log, no -0.0 in JSON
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

QString commandLineHelp()
{
    return QStringLiteral(
        "Usage: WattsToDecibels [--power W] [--sensitivity DB] [--distance M] [--range 100|1000]\n"
        "                       [--print FORMAT]\n"
        "       WattsToDecibels --help | --version\n"
        "\n"
        "Loudspeaker sound pressure levels at 1 m and at the listening distance, from the\n"
        "amplifier power, the speaker's sensitivity and the distance. Without --print the\n"
        "window opens with the values given.\n"
        "\n"
        "Options:\n"
        "  --power W          electrical power in watts, 0 to 100, or 0 to 1000 with\n"
        "                     --range 1000 (default 10)\n"
        "  --sensitivity DB   speaker sensitivity in dB SPL at 1 W and 1 m, 80 to 110\n"
        "                     (default 90)\n"
        "  --distance M       listening distance in metres, 0.01 to 100 (default 2)\n"
        "  --range 100|1000   power range in watts (default 100)\n"
        "  --print FORMAT     write the results to standard output instead of opening the\n"
        "                     window: text (the log's lines), rtf (the coloured log as RTF)\n"
        "                     or json (the unrounded figures)\n"
        "  -h, --help         show this help\n"
        "  -v, --version      show the version, copyright and licence\n"
        "\n"
        "Numbers are read and written in the user's locale (LC_ALL, LC_NUMERIC, LANG), with\n"
        "its decimal separator; where that is a point or a comma, the other of the two is\n"
        "taken for it as well (12.5 and 12,5). A group separator is refused, also where\n"
        "that swap would read the number as a decimal (1,000 under en_US: give 1000). A\n"
        "bad option or value ends the program with status 2.\n"
        "\n"
        "Report bugs to: maintainers@wattstodecibels.org\n");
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

QByteArray printedLevels(const StartOptions &options, const QLocale &locale)
{
    LevelValues v;
    const bool hasLevels = computeLevels(v, options.power, options.sensitivity, options.distance);
    switch (options.print) {
    case StartOptions::Print::Json:
        return jsonLevels(v, hasLevels);
    case StartOptions::Print::Text:
    case StartOptions::Print::Rtf: {
        const RtfDocument doc =
            logDocument(logElements(v, locale), QStringView(kLogFontFamily).toString(),
                        rtfHalfPointsForPixels(kLogFontPixels), clBlack, kLogBackground);
        return options.print == StartOptions::Print::Rtf ? writeRtf(doc) : doc.plainText().toUtf8();
    }
    case StartOptions::Print::None:
        break;
    }
    return {};
}

void applyStartOptions(TForm1 &form, const StartOptions &options)
{
    if (options.isRange1000)
        form.rbElecPower1000W->setChecked(true);
    // A value equal to the current one leaves the window alone, as OK in its dialog would.
    form.tbElecPower->setPosition(options.power);
    form.tbSpeakerSensitvity->setPosition(options.sensitivity);
    form.tbDistance->setPosition(options.distance);
}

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
