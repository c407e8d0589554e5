#include "core/Format.h"
#include "core/Inputs.h"
#include "core/NumberParse.h"
#include "core/Options.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace wtd;

namespace {

QString sourceFile(const char *path)
{
    QFile f(QStringLiteral(WTD_SOURCE_DIR "/") + QLatin1String(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A request's arguments: words apart, a double-quoted argument kept whole.
QStringList roffArguments(const QString &line)
{
    QStringList out;
    static const QRegularExpression argument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    for (const QRegularExpressionMatch &m : argument.globalMatch(line))
        out += m.hasCaptured(1) ? m.captured(1) : m.captured(2);
    return out;
}

// The manual page as man prints it, near enough to find options and numbers in: the arguments of
// .B and .I joined by blanks, those of the alternating font requests (.BR, .RB, .BI ...) run
// together, "\-" a dash, each paragraph (.TP, .PP, .SH) on a line of its own with one blank
// between words, an empty line between paragraphs.
QString manText(const QString &roff)
{
    QStringList paragraphs {QString()};
    for (const QString &line : roff.split(u'\n')) {
        if (!line.startsWith(u'.')) {
            paragraphs.last() += line + u' ';
            continue;
        }
        const QString request = line.section(u' ', 0, 0);
        const QStringList args = roffArguments(line.section(u' ', 1));
        if (request == QLatin1String(".B") || request == QLatin1String(".I"))
            paragraphs.last() += args.join(u' ') + u' ';
        else if (QStringList {".BR", ".RB", ".BI", ".IB", ".IR", ".RI"}.contains(request))
            paragraphs.last() += args.join(QString()) + u' ';
        else if (QStringList {".TP", ".PP", ".SH"}.contains(request))
            paragraphs += args.join(u' ') + u' ';
    }
    for (QString &p : paragraphs)
        p = p.replace(QLatin1String("\\-"), QLatin1String("-")).simplified();
    return paragraphs.join(QStringLiteral("\n\n"));
}

// The manual page's paragraph on `option` ("--power W").
QString manEntry(const QString &man, const QString &option)
{
    for (const QString &p : man.split(QStringLiteral("\n\n"))) {
        if (p.startsWith(option + u' '))
            return p;
    }
    return {};
}

// The README without its section on installing, whose options are CMake's.
QString readmeText(const QString &markdown)
{
    const qsizetype from = markdown.indexOf(QLatin1String("\n## Installing"));
    const qsizetype to = markdown.indexOf(QLatin1String("\n## "), from + 1);
    QString text = from < 0 ? markdown : markdown.left(from) + markdown.mid(to);
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

QString document(const QString &name)
{
    return name == QLatin1String("manual page")
        ? manText(sourceFile("resources/linux/WattsToDecibels.1.in"))
        : readmeText(sourceFile("README.md"));
}

QString number(double v)
{
    return format(u"%g", {v}, QLocale::c());
}

// "--power W", "--help": an option with its value's name, as the documents write it.
QString withValue(const CommandLineOption &s)
{
    return QStringLiteral("--") + s.name + (s.valueName.isEmpty() ? QString() : u' ' + s.valueName);
}

} // namespace

// The manual page and the README are held to the table of options, so that an option added,
// renamed or given another range fails here until both documents say so.
class tst_Options : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void documentsNameEveryOption_data();
    void documentsNameEveryOption();
    void documentsNameNoOtherOption_data();
    void documentsNameNoOtherOption();
    void documentsStateTheRanges_data();
    void documentsStateTheRanges();
    void documentsStateTheDefaults();
    void reading_data();
    void reading();
    void rangesInTheOrderGiven_data();
    void rangesInTheOrderGiven();
    void numbersAsTheDocumentsSay_data();
    void numbersAsTheDocumentsSay();
};

void tst_Options::initTestCase()
{
    QVERIFY2(!sourceFile("README.md").isEmpty(), WTD_SOURCE_DIR "/README.md");
    QVERIFY(!sourceFile("resources/linux/WattsToDecibels.1.in").isEmpty());
}

// The manual page gives each option a paragraph of its own that starts with it (short name first);
// the README names each in its synopsis.
void tst_Options::documentsNameEveryOption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written"); // as the document must write it

    for (const CommandLineOption &s : commandLineOptions()) {
        const QString shortName =
            s.shortName.isEmpty() ? QString() : QStringLiteral("-%1, ").arg(s.shortName);
        QTest::addRow("manual page: --%s", qPrintable(s.name))
            << "manual page" << shortName + withValue(s);
        QTest::addRow("README: --%s", qPrintable(s.name)) << "README" << withValue(s);
    }
}

void tst_Options::documentsNameEveryOption()
{
    QFETCH(QString, name);
    QFETCH(QString, written);

    const QString text = document(name);
    // Whole: "--range 100|1000" is not named by "--range 100|1000|5000".
    const QRegularExpression whole(QStringLiteral("(?<![\\w-])")
                                   + QRegularExpression::escape(written)
                                   + QStringLiteral("(?![\\w|])"));
    QVERIFY2(text.contains(whole), qPrintable(written));
    if (name == QLatin1String("manual page"))
        QVERIFY2(!manEntry(text, written).isEmpty(), qPrintable(written + " has no paragraph"));
}

void tst_Options::documentsNameNoOtherOption_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("manual page") << "manual page";
    QTest::newRow("README") << "README";
}

void tst_Options::documentsNameNoOtherOption()
{
    QFETCH(QString, name);

    QSet<QString> known;
    for (const CommandLineOption &s : commandLineOptions())
        known.insert(s.name);
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--([a-z][a-z0-9-]*)"));
    const QString text = document(name);
    QSet<QString> named;
    for (const QRegularExpressionMatch &m : option.globalMatch(text))
        named.insert(m.captured(1));
    QVERIFY(!named.isEmpty());
    for (const QString &n : named)
        QVERIFY2(known.contains(n), qPrintable("--" + n + " is no option of the table"));
}

void tst_Options::documentsStateTheRanges_data()
{
    documentsNameNoOtherOption_data();
}

// Every "A to B" a document states is the range of an input (the power's on either power range,
// and the wider one --print takes) or the speakers', and every such range is stated.
void tst_Options::documentsStateTheRanges()
{
    QFETCH(QString, name);

    QSet<QString> ranges;
    for (const InputColumn &c : inputColumns()) {
        for (const PowerRangeRow &p : powerRanges()) {
            const ValueRange r = inputRange(c.input, p.range);
            ranges.insert(number(r.minimum) + QStringLiteral(" to ") + number(r.maximum));
        }
        const ValueRange q = questionRange(c.input);
        ranges.insert(number(q.minimum) + QStringLiteral(" to ") + number(q.maximum));
    }
    // The speakers' range, as the option's refusal says it.
    const CommandLine speakers = parseCommandLine(
        {QStringLiteral("WattsToDecibels"), QStringLiteral("--speakers"), QStringLiteral("0")},
        QLocale::c());
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("from (\\d+ to \\d+)")).match(speakers.error);
    QVERIFY2(said.hasMatch(), qPrintable(speakers.error));
    ranges.insert(said.captured(1));
    static const QRegularExpression stated(
        QStringLiteral("(?<![\\d.,])\\d+(?:\\.\\d+)? to \\d+(?:\\.\\d+)?(?![\\d.,]\\d)"));
    const QString text = document(name);
    QSet<QString> found;
    for (const QRegularExpressionMatch &m : stated.globalMatch(text))
        found.insert(m.captured(0));
    for (const QString &r : std::as_const(found))
        QVERIFY2(ranges.contains(r), qPrintable(r + " is no input's range"));
    for (const QString &r : std::as_const(ranges))
        QVERIFY2(found.contains(r), qPrintable(r + " is not stated"));
}

// The manual page's entry of each option with a default ends "Default N."; the README gives them
// all in one parenthesis, with their units and the start range's caption.
void tst_Options::documentsStateTheDefaults()
{
    const QString man = document(QStringLiteral("manual page"));
    const QString readme = document(QStringLiteral("README"));
    const QRegularExpressionMatch defaults =
        QRegularExpression(QStringLiteral("\\(defaults: ([^)]*)\\)")).match(readme);
    QVERIFY(defaults.hasMatch());
    QStringList readmeDefaults;
    for (const InputColumn &c : inputColumns()) {
        const CommandLineOption &s = commandLineOptions()[std::size_t(c.input)];
        QCOMPARE(s.name, c.optionName.toString());
        const QString entry = manEntry(man, withValue(s));
        QVERIFY2(entry.contains(QStringLiteral(" Default %1.").arg(number(c.position))),
                 qPrintable(withValue(s) + entry));
        readmeDefaults += number(c.position) + u' ' + c.unit.toString();
    }
    const PowerRangeRow &start = powerRanges().front();
    const CommandLineOption &range = commandLineOptions()[std::size_t(Option::Range)];
    const QString entry = manEntry(man, withValue(range));
    QVERIFY2(entry.contains(QStringLiteral(" Default %1.").arg(number(start.maximum))),
             qPrintable(entry));
    readmeDefaults += QStringLiteral("the %1 range").arg(start.caption);
    QCOMPARE(defaults.captured(1), readmeDefaults.join(QStringLiteral(", ")));
}

// Which option wins and what is read, whatever the order on the command line: help and version
// before any value is read, the range before the power it allows.
void tst_Options::reading_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QList<double>>("values"); // by Input
    QTest::addColumn<bool>("isRange1000");
    QTest::addColumn<QString>("error"); // the first line, for Action::Error

    using A = CommandLine::Action;
    const QList<double> start = {10, 90, 2};
    QTest::newRow("nothing") << QStringList {} << A::OpenWindow << start << false << QString();
    QTest::newRow("range after the power")
        << QStringList {"--power", "500", "--range", "1000"} << A::OpenWindow
        << QList<double> {500, 90, 2} << true << QString();
    QTest::newRow("print with values")
        << QStringList {"--print=rtf", "--distance", "0.5", "-sensitivity", "85"} << A::Print
        << QList<double> {10, 85, 0.5} << false << QString();
    QTest::newRow("help before a refused value")
        << QStringList {"--power", "500", "--help"} << A::Help << start << false << QString();
    QTest::newRow("help over version")
        << QStringList {"--version", "-h"} << A::Help << start << false << QString();
    QTest::newRow("version over print")
        << QStringList {"--print", "json", "-version"} << A::Version << start << false << QString();
    QTest::newRow("Qt's options pass")
        << QStringList {"-style", "fusion", "--power", "5"} << A::OpenWindow
        << QList<double> {5, 90, 2} << false << QString();
    QTest::newRow("refused value before the format")
        << QStringList {"--print", "xml", "--power", "2e6"} << A::Error << start << false
        << "WattsToDecibels: --power '2e6' is not accepted; give a number from 0 to 1000000 W";
    QTest::newRow("twice, even with help")
        << QStringList {"--help", "-power", "1", "--power", "2"} << A::Error << start << false
        << "WattsToDecibels: --power is given more than once; give it once";
    QTest::newRow("short name twice") << QStringList {"-h", "--help"} << A::Error << start << false
                                      << "WattsToDecibels: --help is given more than once; give "
                                         "it once";
    // The reverse question opens the window at the power found (10^1 x 2^2 W, 10^2 x 4^2 / 2),
    // in the range that holds it; the 2.83 V rating at 8 ohms as the sensitivity at 1 W.
    QTest::newRow("target opens at the power found")
        << QStringList {"--target-spl", "100"} << A::OpenWindow << QList<double> {40, 90, 2}
        << false << QString();
    QTest::newRow("target above 100 W opens the 1 kW range")
        << QStringList {"--distance", "4", "--speakers", "2", "--target-spl", "110"}
        << A::OpenWindow << QList<double> {800, 90, 4} << true << QString();
    QTest::newRow("2.83 V rating into the window")
        << QStringList {"--sensitivity-2v83", "90.0048288405664", "--impedance", "8"}
        << A::OpenWindow << QList<double> {10, 90, 2} << false << QString();
    QTest::newRow("a range leaves its first value")
        << QStringList {"--distance", "3:5:1", "--print", "csv"} << A::Print
        << QList<double> {10, 90, 3} << false << QString();
    QTest::newRow("a negative number is a value")
        << QStringList {"--target-spl", "-10", "--distance", "1"} << A::OpenWindow
        << QList<double> {1e-10, 90, 1} << false << QString();
    QTest::newRow("feet into the window") << QStringList {"--distance", "15 ft"} << A::OpenWindow
                                          << QList<double> {10, 90, 4.572} << false << QString();
    QTest::newRow("a placement in the window finds the power")
        << QStringList {"--target-spl", "100", "--placement", "half"} << A::OpenWindow
        << QList<double> {40 / std::pow(10, 0.3), 90, 2} << false << QString();
    QTest::newRow("help before a range's refusal")
        << QStringList {"--distance", "5:3:1", "--help"} << A::Help << start << false << QString();
}

void tst_Options::reading()
{
    QFETCH(QStringList, args);
    QFETCH(CommandLine::Action, action);
    QFETCH(QList<double>, values);
    QFETCH(bool, isRange1000);
    QFETCH(QString, error);

    const CommandLine c =
        parseCommandLine(QStringList {QStringLiteral("WattsToDecibels")} + args, QLocale::c());
    QCOMPARE(c.action, action);
    QCOMPARE(c.error.section(u'\n', 0, 0), error);
    if (action == CommandLine::Action::Error)
        return;
    for (const InputColumn &col : inputColumns())
        QCOMPARE(c.options.values[std::size_t(col.input)], values[qsizetype(col.input)]);
    QCOMPARE(c.options.powerRange, isRange1000 ? PowerRange::W1000 : PowerRange::W100);
    QCOMPARE(c.options.print.has_value(), action == CommandLine::Action::Print);
}

// The ranges in the order the options were given, whatever the order --help lists them in.
void tst_Options::rangesInTheOrderGiven_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<int>>("order"); // Quantity values
    const int power = int(Quantity::Power), distance = int(Quantity::Distance),
              speakers = int(Quantity::Speakers);
    QTest::newRow("distance, then power")
        << QStringList {"--distance", "1:2:1", "--power", "1:2:1"} << QList<int> {distance, power};
    QTest::newRow("power, then distance")
        << QStringList {"--power=1:2:1", "-distance", "1:2:1"} << QList<int> {power, distance};
    QTest::newRow("single values are no ranges")
        << QStringList {"--speakers", "2:6:2", "--power", "1", "--distance", "1:2:1"}
        << QList<int> {speakers, distance};
}

void tst_Options::rangesInTheOrderGiven()
{
    QFETCH(QStringList, args);
    QFETCH(QList<int>, order);
    const CommandLine c =
        parseCommandLine(QStringList {QStringLiteral("WattsToDecibels"), QStringLiteral("--print"),
                                      QStringLiteral("csv")}
                             + args,
                         QLocale::c());
    QCOMPARE(c.action, CommandLine::Action::Print);
    QList<int> got;
    for (Quantity q : c.options.question.ranges)
        got += int(q);
    QCOMPARE(got, order);
}

// What the README and the manual page say of the numbers the dialogs and the command line read,
// example by example: a dialog reads what readTypedNumber reads; the command line the same but
// for what the locale would read as grouped.
void tst_Options::numbersAsTheDocumentsSay_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("dialog");      // NaN: refused
    QTest::addColumn<double>("commandLine"); // NaN: refused
    QTest::addColumn<QString>("readme");     // the README's words for it
    QTest::addColumn<QString>("manual");     // the manual page's

    const double refused = qQNaN();
    QTest::newRow("point") << "en_US"
                           << "12.5" << 12.5 << 12.5 << "`12.5` and `12,5`"
                           << "the other one of the two once in its place";
    QTest::newRow("the other separator") << "en_US"
                                         << "12,5" << 12.5 << 12.5 << "`12.5` and `12,5`"
                                         << "the other one of the two once in its place";
    QTest::newRow("exponent") << "de_DE"
                              << "1e1" << 10.0 << 10.0 << "an exponent (`1e2`)"
                              << "an exponent (1e2)";
    QTest::newRow("grouped, English")
        << "en_US"
        << "1,000" << 1.0 << refused << "`1,000` in an English locale is 1 there"
        << "(1,000 is 1 there)";
    QTest::newRow("grouped, German")
        << "de_DE"
        << "1.000" << 1.0 << refused << "`1.000` in a German one: give `1000`"
        << "1.000 in a German one; give 1000";
    QTest::newRow("the group separator itself")
        << "en_US"
        << "1,000.5" << refused << refused << "neither takes `nan`, `inf` or a group separator"
        << "neither takes a group separator, nan or inf";
    QTest::newRow("a leading 0 is no group")
        << "en_US"
        << "0,005" << 0.005 << 0.005 << "`0,005` is 0.005 in an English locale, in both"
        << "0,005 is 0.005 in an English locale, in both";
    QTest::newRow("nan") << "en_US"
                         << "nan" << refused << refused
                         << "neither takes `nan`, `inf` or a group separator"
                         << "neither takes a group separator, nan or inf";
}

void tst_Options::numbersAsTheDocumentsSay()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, dialog);
    QFETCH(double, commandLine);
    QFETCH(QString, readme);
    QFETCH(QString, manual);

    QVERIFY2(document(QStringLiteral("README")).contains(readme), qPrintable(readme));
    QVERIFY2(document(QStringLiteral("manual page")).contains(manual), qPrintable(manual));
    const std::optional<double> typed = readTypedNumber(text, QLocale(locale));
    QCOMPARE(typed.has_value(), !qIsNaN(dialog));
    if (typed)
        QCOMPARE(*typed, dialog);
    // --target-spl takes any finite number: only the reading decides.
    const CommandLine c =
        parseCommandLine({QStringLiteral("WattsToDecibels"), QStringLiteral("--print"),
                          QStringLiteral("json"), QStringLiteral("--target-spl"), text},
                         QLocale(locale));
    QCOMPARE(c.action == CommandLine::Action::Print, !qIsNaN(commandLine));
    if (!qIsNaN(commandLine))
        QCOMPARE(c.options.question.span(Quantity::TargetSpl).from, commandLine);
}

QTEST_APPLESS_MAIN(tst_Options)
#include "tst_options.moc"
