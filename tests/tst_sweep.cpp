#include "core/Levels.h"
#include "core/Options.h"
#include "core/PaintCache.h"
#include "core/Printing.h"
#include "core/Rtf.h"
#include "core/Speakers.h"
#include "core/Sweep.h"

#include <QTest>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>

using namespace wtd;

namespace {

// A question of single values; `reverse` sets the target instead of the power.
Question question(double powerOrTarget, double sensitivity, double distance, double speakers,
                  double headroom, bool reverse)
{
    Question q;
    const auto set = [&q](Quantity x, double v) {
        q.spans[std::size_t(x)] = Span::single(v);
        q.given[std::size_t(x)] = true;
    };
    set(reverse ? Quantity::TargetSpl : Quantity::Power, powerOrTarget);
    set(Quantity::Sensitivity, sensitivity);
    set(Quantity::Distance, distance);
    set(Quantity::Speakers, speakers);
    set(Quantity::Headroom, headroom);
    return q;
}

Row firstRow(const Question &q)
{
    return computeRow(q, q.firstValues());
}

QByteArray printed(const Question &q, PrintFormat format, const QLocale &locale = QLocale::c())
{
    QByteArray out;
    const bool ok = printQuestion(
        q, format,
        [&out](const char *data, std::size_t size) {
            out.append(data, qsizetype(size));
            return true;
        },
        locale);
    return ok ? out : QByteArray("(refused)");
}

// The question a command line asks, for --print csv.
Question asked(const QStringList &args, const QLocale &locale = QLocale::c())
{
    const CommandLine c =
        parseCommandLine(QStringList {QStringLiteral("WattsToDecibels"), QStringLiteral("--print"),
                                      QStringLiteral("csv")}
                             + args,
                         locale);
    if (c.action != CommandLine::Action::Print)
        qWarning("%s", qPrintable(c.error));
    return c.options.question;
}

// A table whose every quantity changes, of either question: each figure is computed from
// quantities of several ranges.
Question everyRange(bool reverse, bool rated)
{
    QStringList args = {QStringLiteral("--distance"),  QStringLiteral("0.5:2:0.75"),
                        QStringLiteral("--speakers"),  QStringLiteral("1:2:1"),
                        QStringLiteral("--headroom"),  QStringLiteral("0:6:6"),
                        QStringLiteral("--placement"), QStringLiteral("half")};
    args += reverse ? QStringList {QStringLiteral("--target-spl"), QStringLiteral("80:100:10")}
                    : QStringList {QStringLiteral("--power"), QStringLiteral("0:2:1")};
    args += rated ? QStringList {QStringLiteral("--sensitivity-2v83"), QStringLiteral("86:89:3"),
                                 QStringLiteral("--impedance"), QStringLiteral("4:8:4")}
                  : QStringList {QStringLiteral("--sensitivity"), QStringLiteral("85:95:10")};
    return asked(args);
}

} // namespace

// The command line's arithmetic: the reverse question, several speakers, the 2.83 V rating and
// the ranges' rows.
class tst_Sweep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void powerForLevel_data();
    void powerForLevel();
    void reverseThenForward_data();
    void reverseThenForward();
    void ratedSensitivity_data();
    void ratedSensitivity();
    void spanValues_data();
    void spanValues();
    void rowsInTheOrderGiven();
    void rowCountLimit();
    void cornersHoldTheExtremes();
    void csvAndJsonRows();
    void writerStopsWhenTheSinkRefuses();
    void csvCellsAsFromScratch();
    void rangeValuesAsTyped_data();
    void rangeValuesAsTyped();
    void rowsUpdatedAsComputedWhole_data();
    void rowsUpdatedAsComputedWhole();
    void tablesAsFromScratch_data();
    void tablesAsFromScratch();
    void textTableKeepsSmallValues();
    void textTableAligned_data();
    void textTableAligned();
    void placementAndFeet();
    void oneQuestionInTextAndRtf_data();
    void oneQuestionInTextAndRtf();
    void publishedCases_data();
    void publishedCases();
};

void tst_Sweep::initTestCase()
{
    // As the program: the C library's locale from the environment (a comma in the _de_DE runs);
    // the CSV and JSON numbers must not follow it.
    std::setlocale(LC_ALL, "");
}

// Computed by hand from P = 10^((L - S + H) / 10) d^2 / N, (2.83^2 / Z) times that for a
// sensitivity S' rated at 2.83 V into Z ohms.
void tst_Sweep::powerForLevel_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("speakers");
    QTest::addColumn<double>("headroom");
    QTest::addColumn<double>("ohms"); // 0: the sensitivity is at 1 W
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("average");

    // 10^1 W.
    QTest::newRow("10 dB over the sensitivity at 1 m")
        << 100.0 << 90.0 << 1.0 << 1.0 << 0.0 << 0.0 << 10.0 << 10.0;
    // 10^2.2 x 4 = 158.489319246 x 4; the average is 10 x 4.
    QTest::newRow("12 dB headroom at 2 m")
        << 100.0 << 90.0 << 2.0 << 1.0 << 12.0 << 0.0 << 633.957276984 << 40.0;
    // 10^1 x 16 / 4.
    QTest::newRow("4 speakers at 4 m") << 100.0 << 90.0 << 4.0 << 4.0 << 0.0 << 0.0 << 40.0 << 40.0;
    // 10^((100 - 86) / 10) x 2.83^2 / 4 = 25.1188643151 x 2.002225.
    QTest::newRow("86 dB at 2.83 V, 4 ohms")
        << 100.0 << 86.0 << 1.0 << 1.0 << 0.0 << 4.0 << 50.29361810 << 50.29361810;
    // 10^((100 - 86) / 10) x 2.83^2 / 8 = 25.1188643151 x 1.0011125.
    QTest::newRow("86 dB at 2.83 V, 8 ohms")
        << 100.0 << 86.0 << 1.0 << 1.0 << 0.0 << 8.0 << 25.14680905 << 25.14680905;
    // All at once: 10^((95 - 89 + 6) / 10) x 2.002225 x 16 / 2 = 15.8489319246 x 16.0178; the
    // average 10^0.6 x 16.0178.
    QTest::newRow("headroom, 2 speakers, 2.83 V at 4 ohms, 4 m")
        << 95.0 << 89.0 << 4.0 << 2.0 << 6.0 << 4.0 << 253.86502178 << 63.76801036;
    // A quiet target needs less than a watt: 10^-3 x 0.25.
    QTest::newRow("below a watt, half a metre")
        << 60.0 << 90.0 << 0.5 << 1.0 << 0.0 << 0.0 << 0.00025 << 0.00025;
}

void tst_Sweep::powerForLevel()
{
    QFETCH(double, target);
    QFETCH(double, sensitivity);
    QFETCH(double, distance);
    QFETCH(double, speakers);
    QFETCH(double, headroom);
    QFETCH(double, ohms);
    QFETCH(double, power);
    QFETCH(double, average);

    Question q = question(target, sensitivity, distance, speakers, headroom, true);
    if (ohms > 0) {
        q.spans[std::size_t(Quantity::Sensitivity2v83)] = Span::single(sensitivity);
        q.given[std::size_t(Quantity::Sensitivity2v83)] = true;
        q.spans[std::size_t(Quantity::Impedance)] = Span::single(ohms);
        q.given[std::size_t(Quantity::Impedance)] = true;
    }
    const Row row = firstRow(q);
    QVERIFY2(std::abs(row.value(Quantity::Power) / power - 1) < 1e-8,
             qPrintable(QString::number(row.value(Quantity::Power), 'g', 17)));
    QVERIFY2(std::abs(row.averagePower / average - 1) < 1e-6,
             qPrintable(QString::number(row.averagePower, 'g', 17)));
    // The figures with it are the window's at that power.
    QCOMPARE(row.levels,
             computeLevels(row.value(Quantity::Power), row.value(Quantity::Sensitivity), distance));
}

// The power found, put back into the forward rows, gives the target: the peaks at the target plus
// the headroom, the average power at the target.
void tst_Sweep::reverseThenForward_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("speakers");
    QTest::addColumn<double>("headroom");

    QTest::newRow("plain") << 100.0 << 90.0 << 2.0 << 1.0 << 0.0;
    QTest::newRow("loud, far, headroom") << 121.3 << 84.7 << 37.5 << 1.0 << 12.0;
    QTest::newRow("quiet, close") << 40.0 << 110.0 << 0.01 << 1.0 << 0.0;
    QTest::newRow("many speakers") << 105.0 << 92.5 << 12.0 << 24.0 << 9.5;
    QTest::newRow("odd fractions") << 97.123456789 << 88.8 << 3.3333 << 3.0 << 3.0103;
    QTest::newRow("far end of every input") << 150.0 << 80.0 << 100.0 << 1000.0 << 20.0;
}

void tst_Sweep::reverseThenForward()
{
    QFETCH(double, target);
    QFETCH(double, sensitivity);
    QFETCH(double, distance);
    QFETCH(double, speakers);
    QFETCH(double, headroom);

    const Row reverse = firstRow(question(target, sensitivity, distance, speakers, headroom, true));
    const double peak = reverse.value(Quantity::Power);
    const Row forward = firstRow(question(peak, sensitivity, distance, speakers, headroom, false));
    QVERIFY(forward.splAllSpeakers);
    QVERIFY2(std::abs(*forward.splAllSpeakers - headroom - target) < 1e-9,
             qPrintable(QString::number(*forward.splAllSpeakers - headroom - target)));
    QCOMPARE(*reverse.splAllSpeakers, *forward.splAllSpeakers); // the same arithmetic, bit for bit
    QCOMPARE(forward.averagePower, reverse.averagePower);
    const Row average =
        firstRow(question(reverse.averagePower, sensitivity, distance, speakers, headroom, false));
    QVERIFY(std::abs(*average.splAllSpeakers - target) < 1e-9);
}

// 2.83 V into 8 ohms is 1.0011 W, into 4 ohms 2.0022 W.
void tst_Sweep::ratedSensitivity_data()
{
    QTest::addColumn<double>("ohms");
    QTest::addColumn<double>("difference"); // S(2.83 V) - S(1 W), dB
    QTest::newRow("8 ohms") << 8.0 << 0.0048288;
    QTest::newRow("4 ohms") << 4.0 << 3.0151288;
    QTest::newRow("16 ohms") << 16.0 << -3.0054711;
    QTest::newRow("6 ohms") << 6.0 << 1.2542162;
}

void tst_Sweep::ratedSensitivity()
{
    QFETCH(double, ohms);
    QFETCH(double, difference);
    QVERIFY2(std::abs(90 - sensitivityAt1W(90, ohms) - difference) < 1e-6,
             qPrintable(QString::number(90 - sensitivityAt1W(90, ohms), 'g', 17)));
}

// FROM + k STEP up to TO inclusive, a value within a millionth of a step beyond TO counting as TO.
void tst_Sweep::spanValues_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("step");
    QTest::addColumn<quint64>("count");
    QTest::addColumn<double>("last");

    QTest::newRow("one value") << 5.0 << 5.0 << 0.0 << quint64(1) << 5.0;
    QTest::newRow("FROM equal to TO") << 5.0 << 5.0 << 1.0 << quint64(1) << 5.0;
    QTest::newRow("tenths") << 0.0 << 1.0 << 0.1 << quint64(11) << 1.0;
    // 0 + 3 x 0.1 is 0.30000000000000004: within the tolerance, and TO itself.
    QTest::newRow("tenths beyond TO by a rounding") << 0.0 << 0.3 << 0.1 << quint64(4) << 0.3;
    QTest::newRow("TO not on a step") << 0.0 << 1.0 << 0.3 << quint64(4) << 0.9;
    QTest::newRow("TO half a millionth of a step short")
        << 0.0 << 0.9 - 0.5e-6 * 0.3 << 0.3 << quint64(4) << 0.9 - 0.5e-6 * 0.3;
    QTest::newRow("TO one and a half millionths short")
        << 0.0 << 0.9 - 1.5e-6 * 0.3 << 0.3 << quint64(3) << 0.6;
    QTest::newRow("step larger than the range") << 1.0 << 2.0 << 5.0 << quint64(1) << 1.0;
    QTest::newRow("negative to positive") << -3.0 << 3.0 << 1.5 << quint64(5) << 3.0;
    QTest::newRow("ten million") << 1.0 << 1e7 << 1.0 << quint64(10'000'000) << 1e7;
    QTest::newRow("beyond the limit, counted as one more")
        << 1.0 << 1e7 + 1 << 1.0 << quint64(10'000'001) << 1e7 + 1;
    QTest::newRow("far beyond") << 0.0 << 1e300 << 1e-300 << quint64(10'000'001) << 1e300;
}

void tst_Sweep::spanValues()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, step);
    QFETCH(quint64, count);
    QFETCH(double, last);

    const Span s {from, to, step};
    QCOMPARE(s.count(), count);
    if (count > kMaxRows)
        return;
    QCOMPARE(s.at(0), from);
    QCOMPARE(s.last(), last);
    for (std::uint64_t k = 1; k < std::min<std::uint64_t>(count, 1000); ++k) {
        QVERIFY(s.at(k) > s.at(k - 1));
        QVERIFY(s.at(k) <= to);
    }
}

// Every combination, the first range given changing slowest.
void tst_Sweep::rowsInTheOrderGiven()
{
    Question q;
    q.spans[std::size_t(Quantity::Distance)] = {1, 3, 1};
    q.spans[std::size_t(Quantity::Power)] = {10, 20, 10};
    q.ranges = {Quantity::Distance, Quantity::Power};
    QList<QPair<double, double>> rows;
    QVERIFY(forEachRow(q, [&rows](const Row &r) {
        rows += qMakePair(r.value(Quantity::Distance), r.value(Quantity::Power));
        return true;
    }));
    const QList<QPair<double, double>> expected = {{1, 10}, {1, 20}, {2, 10},
                                                   {2, 20}, {3, 10}, {3, 20}};
    QCOMPARE(rows, expected);
    QCOMPARE(q.rowCount(), std::uint64_t(6));

    // Stopped by the caller after two rows.
    int seen = 0;
    QVERIFY(!forEachRow(q, [&seen](const Row &) { return ++seen < 2; }));
    QCOMPARE(seen, 2);
}

void tst_Sweep::rowCountLimit()
{
    Question q;
    q.spans[std::size_t(Quantity::Distance)] = {1, 100, 0.001}; // 99 001 values
    q.spans[std::size_t(Quantity::Power)] = {0, 100, 1};        // 101
    q.ranges = {Quantity::Distance, Quantity::Power};
    QCOMPARE(q.rowCount(), std::uint64_t(99'001 * 101));
    q.spans[std::size_t(Quantity::Sensitivity)] = {80, 110, 1}; // 31
    q.ranges.push_back(Quantity::Sensitivity);
    QCOMPARE(q.rowCount(), kMaxRows + 1);
}

// Every figure of every row lies between its values at the corners of the ranges.
void tst_Sweep::cornersHoldTheExtremes()
{
    Question q = question(0, 0, 0, 1, 0, true);
    q.spans[std::size_t(Quantity::TargetSpl)] = {80, 120, 7};
    q.spans[std::size_t(Quantity::Distance)] = {0.5, 20, 1.5};
    q.spans[std::size_t(Quantity::Speakers)] = {1, 5, 2};
    q.ranges = {Quantity::TargetSpl, Quantity::Distance, Quantity::Speakers};
    const std::vector<Quantities> corners = q.corners();
    QCOMPARE(corners.size(), std::size_t(8));
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const Quantities &c : corners) {
        const double p = computeRow(q, c).value(Quantity::Power);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    QVERIFY(forEachRow(q, [&](const Row &r) {
        return r.value(Quantity::Power) >= low && r.value(Quantity::Power) <= high;
    }));
}

// The bytes of small tables: CSV with a point and the shortest digits whatever the C library's
// locale, empty cells for the levels at 0 W, JSON's null there, the columns the quantities ask
// for.
void tst_Sweep::csvAndJsonRows()
{
    Question q;
    q.spans[std::size_t(Quantity::Power)] = {0, 10, 10};
    q.given[std::size_t(Quantity::Power)] = true;
    q.ranges = {Quantity::Power};
    QCOMPARE(printed(q, PrintFormat::Csv),
             QByteArray("power_w,sensitivity_db,distance_m,spl_1m_db,spl_distance_db,"
                        "attenuation_db,vrms_2_ohm,vrms_4_ohm,vrms_8_ohm,vrms_16_ohm\r\n"
                        "0,90,2,,,,0,0,0,0\r\n"
                        "10,90,2,100,93.97940008672037,6.020599913279624,4.47213595499958,"
                        "6.324555320336759,8.94427190999916,12.649110640673518\r\n"));
    QCOMPARE(printed(q, PrintFormat::Jsonl),
             QByteArray("{\"power_w\": 0.0, \"sensitivity_db\": 90.0, \"distance_m\": 2.0, "
                        "\"spl_1m_db\": null, \"spl_distance_db\": null, \"attenuation_db\": null, "
                        "\"vrms\": {\"2\": 0.0, \"4\": 0.0, \"8\": 0.0, \"16\": 0.0}}\n"
                        "{\"power_w\": 10.0, \"sensitivity_db\": 90.0, \"distance_m\": 2.0, "
                        "\"spl_1m_db\": 100.0, \"spl_distance_db\": 93.97940008672037, "
                        "\"attenuation_db\": 6.020599913279624, \"vrms\": {\"2\": "
                        "4.47213595499958, \"4\": 6.324555320336759, \"8\": 8.94427190999916, "
                        "\"16\": 12.649110640673518}}\n"));

    // The reverse question with 4 speakers and a headroom: the power is each speaker's, for the
    // peaks; all the columns of a reverse row.
    Question r = question(100, 90, 4, 4, 3, true);
    r.spans[std::size_t(Quantity::Power)] = Span::single(0);
    const QByteArray csv = printed(r, PrintFormat::Csv);
    QVERIFY2(csv.startsWith("power_w,sensitivity_db,distance_m,spl_1m_db,spl_distance_db,"
                            "attenuation_db,vrms_2_ohm,vrms_4_ohm,vrms_8_ohm,vrms_16_ohm,speakers,"
                            "headroom_db,average_power_w,power_range_w,target_spl_db\r\n"),
             csv.constData());
    const QList<QByteArray> cells = csv.split('\n').at(1).trimmed().split(',');
    QCOMPARE(cells.size(), 15);
    QCOMPARE(cells.at(10), QByteArray("4"));
    QCOMPARE(cells.at(11), QByteArray("3"));
    QCOMPARE(cells.at(13), QByteArray("100")); // 79.8 W: the 100 W range
    QCOMPARE(cells.at(14), QByteArray("100"));
    QVERIFY(std::abs(cells.at(4).toDouble() - 103) < 1e-9); // the peaks: target + headroom
    QVERIFY(std::abs(cells.at(12).toDouble() - 40) < 1e-9); // 10^1 x 16 / 4
    // A table has no RTF.
    QCOMPARE(printed(q, PrintFormat::Rtf), QByteArray("(refused)"));
}

void tst_Sweep::writerStopsWhenTheSinkRefuses()
{
    Question q;
    q.spans[std::size_t(Quantity::Distance)] = {0.01, 100, 0.001};
    q.ranges = {Quantity::Distance};
    int calls = 0;
    const bool ok = printQuestion(q, PrintFormat::Csv, [&calls](const char *, std::size_t) {
        ++calls;
        return false;
    });
    QVERIFY(!ok);
    QCOMPARE(calls, 1); // the first full buffer; no row is computed after it
}

// The CSV writer keeps each column's last text for a value that repeats; from scratch it converts
// every number anew. The bytes are the same, for columns that repeat, alternate and change.
void tst_Sweep::csvCellsAsFromScratch()
{
    Question q = question(0, 0, 0, 1, 0, true);
    q.spans[std::size_t(Quantity::TargetSpl)] = {90, 100, 10};
    q.spans[std::size_t(Quantity::Speakers)] = {1, 2, 1};
    q.spans[std::size_t(Quantity::Distance)] = {1, 3, 0.5};
    q.spans[std::size_t(Quantity::Headroom)] = {0, 0.5, 0.5};
    q.ranges = {Quantity::TargetSpl, Quantity::Distance, Quantity::Speakers, Quantity::Headroom};
    const QByteArray kept = printed(q, PrintFormat::Csv);
    const PaintFromScratch scratch;
    const QByteArray anew = printed(q, PrintFormat::Csv);
    QCOMPARE(kept, anew);
    QCOMPARE(anew.count('\n'), 1 + 2 * 5 * 2 * 2);
}

// The k-th value of a range is the decimal FROM + k STEP with the decimals typed, the double
// nearest to it: 0.3, not 0.30000000000000004.
void tst_Sweep::rangeValuesAsTyped_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QList<double>>("values"); // the first ones, as the doubles nearest them

    QTest::newRow("tenths") << "C"
                            << "--power"
                            << "0:1:0.1" << QList<double> {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
    QTest::newRow("tenths, comma") << "de_DE"
                                   << "--power"
                                   << "0:1:0,1" << QList<double> {0, 0.1, 0.2, 0.3, 0.4};
    QTest::newRow("decimals of FROM")
        << "C"
        << "--distance"
        << "0.01:90.00991:0.00009" << QList<double> {0.01, 0.01009, 0.01018, 0.01027};
    QTest::newRow("exponents") << "C"
                               << "--power"
                               << "1e-3:2e-3:1e-4" << QList<double> {0.001, 0.0011, 0.0012};
    QTest::newRow("negative") << "C"
                              << "--target-spl"
                              << "-0.3:0.3:0.1" << QList<double> {-0.3, -0.2, -0.1, 0, 0.1, 0.2};
    // Feet: the decimal in feet, then in metres.
    QTest::newRow("feet") << "C"
                          << "--distance"
                          << "0.1:0.5:0.1ft"
                          << QList<double> {0.1 * 0.3048, 0.2 * 0.3048, 0.3 * 0.3048, 0.4 * 0.3048};
}

void tst_Sweep::rangeValuesAsTyped()
{
    QFETCH(QString, locale);
    QFETCH(QString, option);
    QFETCH(QString, range);
    QFETCH(QList<double>, values);

    const Question q = asked({option, range}, QLocale(locale));
    QCOMPARE(q.ranges.size(), std::size_t(1));
    const Span &s = q.span(q.ranges.front());
    for (qsizetype k = 0; k < values.size(); ++k)
        QCOMPARE(QString::number(s.at(std::uint64_t(k)), 'g', 17),
                 QString::number(values[k], 'g', 17));
    // The shortest digits of each value are those typed.
    if (!option.contains(QLatin1String("distance")) || !range.endsWith(QLatin1String("ft"))) {
        char digits[32];
        const char *end = shortestDigits(digits, digits + sizeof digits, s.at(3));
        QVERIFY2(end - digits <= 8, qPrintable(QByteArray(digits, end - digits)));
    }
}

// Each row updated from the one before is the row computed whole, bit for bit, whichever
// quantities changed since.
void tst_Sweep::rowsUpdatedAsComputedWhole_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("rated");
    QTest::newRow("forward") << false << false;
    QTest::newRow("forward, rated") << false << true;
    QTest::newRow("reverse") << true << false;
    QTest::newRow("reverse, rated") << true << true;
}

void tst_Sweep::rowsUpdatedAsComputedWhole()
{
    QFETCH(bool, reverse);
    QFETCH(bool, rated);
    const Question q = everyRange(reverse, rated);
    QCOMPARE(q.rangeMask() & maskOf(Quantity::Speakers), maskOf(Quantity::Speakers));
    int rows = 0;
    QVERIFY(forEachRow(q, [&](const Row &r) {
        // computeRow finds the sensitivity at 1 W and the power itself where they are found.
        const Row fresh = computeRow(q, r.values);
        ++rows;
        return std::memcmp(&r.values, &fresh.values, sizeof r.values) == 0
            && r.levels == fresh.levels && r.splAllSpeakers == fresh.splAllSpeakers
            && std::bit_cast<quint64>(r.averagePower) == std::bit_cast<quint64>(fresh.averagePower)
            && r.powerRange == fresh.powerRange;
    }));
    QCOMPARE(std::uint64_t(rows), q.rowCount());
}

// The writers keep the cells of columns no range changes, and each changing column's last text;
// from scratch every cell is written anew. The bytes are the same, in every format, for tables
// whose columns repeat, alternate and change.
void tst_Sweep::tablesAsFromScratch_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("args"); // empty: every range, forward and reverse

    const QList<QPair<const char *, QStringList>> tables = {
        {"every range, forward", {"forward"}},
        {"every range, reverse, rated", {"reverse"}},
        {"speakers alone", {"--power", "10", "--speakers", "1:3:1", "--placement", "half"}},
        {"headroom alone", {"--power", "10", "--headroom", "0:6:3"}},
        {"impedance alone", {"--power", "10", "--sensitivity-2v83", "89", "--impedance", "4:8:2"}},
        {"distance alone, reverse", {"--target-spl", "90", "--distance", "1:3:1"}},
    };
    for (const PrintFormat f :
         {PrintFormat::Csv, PrintFormat::Json, PrintFormat::Jsonl, PrintFormat::Text}) {
        const QString name = printFormats()[std::size_t(f)].name.toString();
        for (const auto &[table, args] : tables)
            QTest::addRow("%s, %s", qPrintable(name), table) << int(f) << args;
    }
}

void tst_Sweep::tablesAsFromScratch()
{
    QFETCH(int, format);
    QFETCH(QStringList, args);
    const Question q = args.size() == 1 ? everyRange(args.front() == QLatin1String("reverse"),
                                                     args.front() == QLatin1String("reverse"))
                                        : asked(args);
    const QByteArray kept = printed(q, PrintFormat(format), QLocale(QLocale::German));
    const PaintFromScratch scratch;
    const QByteArray anew = printed(q, PrintFormat(format), QLocale(QLocale::German));
    QCOMPARE(kept, anew);
    QVERIFY(kept.count('\n') >= int(q.rowCount()));
}

// A text table rounds as the log does, but keeps two significant digits of watts, volts and
// metres below 1; in the locale's numbers, aligned.
void tst_Sweep::textTableKeepsSmallValues()
{
    const Question q = asked({"--power", "0:0.002:0.001", "--distance", "0.5", "--headroom", "12"});
    QCOMPARE(printed(q, PrintFormat::Text, QLocale(QLocale::German)),
             QByteArray("power_w  sensitivity_db  distance_m  spl_1m_db  spl_distance_db  "
                        "attenuation_db  vrms_2_ohm  vrms_4_ohm  vrms_8_ohm  vrms_16_ohm  "
                        "speakers  headroom_db  average_power_w  power_range_w\n"
                        "   0,00            90,0        0,50          -                -         "
                        "      -        0,00        0,00        0,00         0,00         1      "
                        "   12,0             0,00            100\n"
                        " 0,0010            90,0        0,50       60,0             66,0         "
                        "   -6,0       0,045       0,063       0,089         0,13         1      "
                        "   12,0         0,000063            100\n"
                        " 0,0020            90,0        0,50       63,0             69,0         "
                        "   -6,0       0,063       0,089        0,13         0,18         1      "
                        "   12,0          0,00013            100\n"));
}

// Every line of a text table is as long as its header, however far the values reach: the
// widths read at the corners of the ranges and their second values hold for every row.
void tst_Sweep::textTableAligned_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("from 0 W, by thousandths")
        << QStringList {"--power", "0:1:0.001", "--headroom", "0:30:10"};
    QTest::newRow("reverse from quiet to loud")
        << QStringList {"--target-spl", "-20:100:0.5", "--distance", "0.01:100:99.99"};
    QTest::newRow("near 1 m, attenuation through 0")
        << QStringList {"--power", "1e-9:1:0.25", "--distance", "0.9:1.1:0.001"};
}

void tst_Sweep::textTableAligned()
{
    QFETCH(QStringList, args);
    const Question q = asked(args);
    const QString text = QString::fromUtf8(printed(q, PrintFormat::Text, QLocale(QLocale::Arabic)));
    QStringList lines = text.split(u'\n');
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(std::uint64_t(lines.size()), q.rowCount() + 1);
    for (const QString &line : std::as_const(lines))
        QVERIFY2(line.size() == lines.front().size(), qPrintable(line));
}

// The placement's gain and a distance in feet, in the rows and in the log's lines.
void tst_Sweep::placementAndFeet()
{
    const Question q = asked(
        {"--target-spl", "90", "--distance", "10ft", "--placement", "quarter", "--speakers", "2"});
    const Row r = computeRow(q, q.firstValues());
    QCOMPARE(r.value(Quantity::Distance), 3.048);
    QCOMPARE(r.value(Quantity::BoundaryGain), 6.0);
    // 10^((90 - 90 - 6 + 20 log10 3.048 - 10 log10 2) / 10) = 3.048^2 / 2 / 10^0.6
    QVERIFY(std::abs(r.value(Quantity::Power) / (3.048 * 3.048 / 2 / std::pow(10, 0.6)) - 1)
            < 1e-12);
    QVERIFY(std::abs(*r.splAllSpeakers - 90) < 1e-12);
    const QByteArray csv = printed(q, PrintFormat::Csv);
    QVERIFY2(csv.startsWith("power_w,")
                 && csv.split('\n').front().endsWith(",target_spl_db,boundary_gain_db\r"),
             csv.constData());
    QVERIFY(csv.contains(",3.048,"));
    const QByteArray text = printed(q, PrintFormat::Text);
    QVERIFY2(text.contains("\nPlacement = quarter  (+6 dB: where a wall meets the floor)\n"),
             text.constData());
    QVERIFY2(text.contains("\nSound Pressure Level at 3.05 m, all speakers together = 90.0 dB "
                           "SPL\n"),
             text.constData());
}

// One question in text or RTF: the log of the power, then the lines of what the window does not
// show, the same words in both, the figures lime in RTF as in the log.
void tst_Sweep::oneQuestionInTextAndRtf_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("lines"); // after the log's six

    QTest::newRow("reverse, headroom") << QStringList {"--target-spl",  "85", "--headroom", "12",
                                                       "--sensitivity", "98", "--distance", "15"}
                                       << "Target level at 15,00 m = 85,0 dB SPL\n"
                                          "Power needed = 178,7 W  (for the peaks)\n"
                                          "Average power = 11,3 W\n"
                                          "Speakers = 1\n"
                                          "Headroom = 12,0 dB\n";
    // 10^((60 - 98 + 6.0206) / 10) = 0.000629 W: its significant digits, not 0.0 W.
    QTest::newRow("reverse, quiet, several speakers")
        << QStringList {"--target-spl", "63.0103", "--speakers", "2", "--sensitivity", "98"}
        << "Target level at 2,00 m = 63,0 dB SPL  (all speakers together)\n"
           "Power needed = 0,00063 W  (each speaker)\n"
           "Average power = 0,00063 W  (each speaker)\n"
           "Speakers = 2\n"
           "Headroom = 0,0 dB\n"
           "Sound Pressure Level at 2,00 m, all speakers together = 63,0 dB SPL\n";
    QTest::newRow("forward, speakers and headroom")
        << QStringList {"--power", "10", "--speakers", "4", "--headroom", "6"}
        << "Average power = 2,5 W  (each speaker)\n"
           "Speakers = 4\n"
           "Headroom = 6,0 dB\n"
           "Sound Pressure Level at 2,00 m, all speakers together = 100,0 dB SPL  (peaks)\n";
    QTest::newRow("forward, rated")
        << QStringList {"--power", "10", "--sensitivity-2v83", "89", "--impedance", "4"}
        << "Speakers = 1\n"
           "Sensitivity at 2.83 V into 4 ohms = 89,0 dB SPL  (85,98 dB SPL / 1 W / 1 m)\n";
}

void tst_Sweep::oneQuestionInTextAndRtf()
{
    QFETCH(QStringList, args);
    QFETCH(QString, lines);
    const QLocale german(QLocale::German);
    const CommandLine c =
        parseCommandLine(QStringList {QStringLiteral("WattsToDecibels"), QStringLiteral("--print"),
                                      QStringLiteral("text")}
                             + args,
                         german);
    QCOMPARE(c.action, CommandLine::Action::Print);
    const Question &q = c.options.question;
    const Row r = computeRow(q, q.firstValues());
    const QByteArray log = printedLevels(r.levels, PrintFormat::Text, german);
    const QByteArray text = printed(q, PrintFormat::Text, german);
    QCOMPARE(text, log + lines.toUtf8());

    const std::optional<RtfDocument> rtf = readRtf(printed(q, PrintFormat::Rtf, german));
    QVERIFY(rtf);
    QCOMPARE(rtf->plainText(), QString::fromUtf8(text));
    bool limeFigures = false;
    for (const RtfRun &run : rtf->runs)
        limeFigures = limeFigures || (run.color == clLime && lines.contains(run.text));
    QVERIFY(limeFigures);
}

// Worked examples that amplifier makers, handbooks and forums publish, each to the rounding its
// source gives.
void tst_Sweep::publishedCases_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>(
        "figure"); // Quantity::Power, or -1 average power, -2 level at the distance
    QTest::addColumn<double>("published");
    QTest::addColumn<double>("rounding"); // the source's last digit

    const int power = int(Quantity::Power), average = -1, level = -2;
    // Crown's calculator as ProSoundWeb works it: 179 W for the peaks, 11 W on average.
    const QStringList crown = {"--target-spl",  "85", "--headroom", "12",
                               "--sensitivity", "98", "--distance", "15"};
    QTest::newRow("Crown, 85 dB at 15 m, 12 dB headroom") << crown << power << 179.0 << 1.0;
    QTest::newRow("Crown, its average power") << crown << average << 11.0 << 1.0;
    QTest::newRow("Crown, 85 dB at 100 m from 95 dB, 3 dB headroom")
        << QStringList {"--target-spl",  "85", "--headroom", "3",
                        "--sensitivity", "95", "--distance", "100"}
        << power << 1995.0 << 1.0;
    // Crown's peaks over 100 W of average power.
    for (const auto &[headroom, watts] : {std::pair {10, 1000.0}, {15, 3162.0}, {20, 10000.0}}) {
        QTest::addRow("Crown, 100 W average with %d dB peaks", headroom)
            << QStringList {"--target-spl",  "110", "--headroom", QString::number(headroom),
                            "--sensitivity", "90",  "--distance", "1"}
            << power << watts << 1.0;
    }
    // AVIXA's EPR formula in feet: 13,243 W in metres (the question's own rounding differs).
    QTest::newRow("AVIXA, 98 dB at 30 ft, 20 dB headroom")
        << QStringList {"--target-spl",  "98", "--headroom", "20",
                        "--sensitivity", "96", "--distance", "30ft"}
        << power << 13243.0 << 20.0;
    // 90 dB with 8 W: 99, 93, 87, 81 dB at 1, 2, 4, 8 m.
    for (const auto &[metres, db] : {std::pair {1, 99.0}, {2, 93.0}, {4, 87.0}, {8, 81.0}}) {
        QTest::addRow("8 W into 90 dB at %d m", metres)
            << QStringList {"--power", "8", "--distance", QString::number(metres)} << level << db
            << 1.0;
    }
    QTest::newRow("500 W into 87 dB at 10 m")
        << QStringList {"--power", "500", "--sensitivity", "87", "--distance", "10"} << level
        << 94.0 << 1.0;
    QTest::newRow("50 W into 90 dB at 1 m")
        << QStringList {"--power", "50", "--distance", "1"} << level << 107.0 << 1.0;
    QTest::newRow("100 W into 85 dB at 1 m")
        << QStringList {"--power", "100", "--sensitivity", "85", "--distance", "1"} << level
        << 105.0 << 1.0;
    QTest::newRow("88 dB from 85 dB takes 2 W")
        << QStringList {"--target-spl", "88", "--sensitivity", "85", "--distance", "1"} << power
        << 2.0 << 0.1;
    // 92 dB at 2.83 V into 4 ohms is 89 dB at 1 W.
    QTest::newRow("92 dB at 2.83 V, 4 ohms")
        << QStringList {"--power",     "1", "--sensitivity-2v83", "92",
                        "--impedance", "4", "--distance",         "1"}
        << level << 89.0 << 1.0;
    // +3 dB for each boundary, and for twice the speakers.
    QTest::newRow("in a corner") << QStringList {"--power", "1",           "--distance",
                                                 "1",       "--placement", "eighth"}
                                 << level << 99.0 << 0.1;
    QTest::newRow("two speakers") << QStringList {"--power", "1",          "--distance",
                                                  "1",       "--speakers", "2"}
                                  << level << 93.0 << 0.1;
}

void tst_Sweep::publishedCases()
{
    QFETCH(QStringList, args);
    QFETCH(int, figure);
    QFETCH(double, published);
    QFETCH(double, rounding);
    const Question q = asked(args);
    const Row r = computeRow(q, q.firstValues());
    const double ours = figure == -1 ? r.averagePower
        : figure == -2               ? *r.splAllSpeakers
                                     : r.value(Quantity(figure));
    QVERIFY2(std::abs(ours - published) <= rounding / 2,
             qPrintable(QStringLiteral("%1 against %2").arg(ours, 0, 'g', 10).arg(published)));
}

QTEST_APPLESS_MAIN(tst_Sweep)
#include "tst_sweep.moc"
