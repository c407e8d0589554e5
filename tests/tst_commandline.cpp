#include "app/CommandLine.h"
#include "app/frmMain.h"
#include "core/Fonts.h"
#include "core/LogContent.h"
#include "core/Printing.h"
#include "version.h"
#include "widgets/RichLog.h"
#include "widgets/TrackBar.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <cmath>

using namespace wtd;

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The program as a script starts it: no display, and a platform that would abort the program if
// it loaded any window system at all.
Run runProgram(const QStringList &args, const QString &locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    env.insert(QStringLiteral("LC_ALL"), locale);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WTD_PROGRAM), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

const QByteArray kTitle = " -----  All results shown here are purely theorical ! -----\n\n";

const QByteArray kStartText = kTitle
    + "Elec power (applied to speaker) = 10.0 W - [4.47 Vrms / 2 ohms] - [6.32 Vrms / 4 ohms] - "
      "[8.94 Vrms / 8 ohms] - [12.65 Vrms / 16 ohms]\n"
      "Speaker Sensitivity = 90.0 dB SPL / 1 W / 1 m\n"
      " > Sound Pressure Level at 1,00 m = 100.0 dB SPL  (with 10 W applied to speaker)\n"
      " > Sound Pressure Level at 2.00 m = 94.0 dB SPL  (with 10 W applied to speaker - "
      "Attenuation 6.0 dB / 1 m ref.)\n";

const QByteArray kStartJson =
    "{\"power_w\": 10.0, \"sensitivity_db\": 90.0, \"distance_m\": 2.0, \"spl_1m_db\": 100.0, "
    "\"spl_distance_db\": 93.97940008672037, \"attenuation_db\": 6.020599913279624, \"vrms\": "
    "{\"2\": 4.47213595499958, \"4\": 6.324555320336759, \"8\": 8.94427190999916, \"16\": "
    "12.649110640673518}}\n";

const QString kPoint = QStringLiteral("C.UTF-8");
const QString kComma = QStringLiteral("de_DE.UTF-8");

} // namespace

class tst_CommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void printAndVersion_data();
    void printAndVersion();
    void help();
    void refused_data();
    void refused();
    void rangesAreTheSliders_data();
    void rangesAreTheSliders();
    void printMatchesWindowCopies_data();
    void printMatchesWindowCopies();
    void startValuesAsTypedInDialogs_data();
    void startValuesAsTypedInDialogs();
    void noWindowSystem_data();
    void noWindowSystem();
};

void tst_CommandLine::initTestCase()
{
    registerFonts();
}

void tst_CommandLine::printAndVersion_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");

    const QByteArray version = "WattsToDecibels " WTD_VERSION_STRING "\n"
                               "Copyright (C) 2026 WattsToDecibels authors.\n"
                               "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
                               "This is free software: you are free to change and redistribute "
                               "it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n";
    QTest::newRow("version") << kPoint << QStringList {"--version"} << version;
    QTest::newRow("version -v, comma") << kComma << QStringList {"-v"} << version;
    QTest::newRow("text at start") << kPoint << QStringList {"--print", "text"} << kStartText;
    QTest::newRow("json at start") << kPoint << QStringList {"--print=json"} << kStartJson;
    QTest::newRow("json at start, comma")
        << kComma << QStringList {"--print", "json"} << kStartJson;
    QTest::newRow("text, comma, both separators")
        << kComma << QStringList {"--power", "12,5", "--distance", "0.5", "--print", "text"}
        << kTitle
            + "Elec power (applied to speaker) = 12,5 W - [5,00 Vrms / 2 ohms] - [7,07 Vrms / "
              "4 ohms] - [10,00 Vrms / 8 ohms] - [14,14 Vrms / 16 ohms]\n"
              "Speaker Sensitivity = 90,0 dB SPL / 1 W / 1 m\n"
              " > Sound Pressure Level at 1,00 m = 101,0 dB SPL  (with 13 W applied to "
              "speaker)\n"
              " > Sound Pressure Level at 0,50 m = 107,0 dB SPL  (with 13 W applied to "
              "speaker - Attenuation -6,0 dB / 1 m ref.)\n";
    QTest::newRow("json, comma, below 1 m")
        << kComma << QStringList {"--power",    "0,5", "--sensitivity", " 1e2 ",
                                  "--distance", "0,5", "--print",       "json"}
        << QByteArray("{\"power_w\": 0.5, \"sensitivity_db\": 100.0, \"distance_m\": 0.5, "
                      "\"spl_1m_db\": 96.98970004336019, \"spl_distance_db\": 103.01029995663981, "
                      "\"attenuation_db\": -6.020599913279624, \"vrms\": {\"2\": 1.0, \"4\": "
                      "1.4142135623730951, \"8\": 2.0, \"16\": 2.8284271247461903}}\n");
    QTest::newRow("json at 0 W") << kPoint << QStringList {"--power", "0", "--print", "json"}
                                 << QByteArray("{\"power_w\": 0.0, \"sensitivity_db\": 90.0, "
                                               "\"distance_m\": 2.0, \"spl_1m_db\": null, "
                                               "\"spl_distance_db\": null, \"attenuation_db\": "
                                               "null, \"vrms\": {\"2\": 0.0, \"4\": 0.0, \"8\": "
                                               "0.0, \"16\": 0.0}}\n");
    QTest::newRow("json at -0 W") << kPoint << QStringList {"--power", "-0", "--print", "json"}
                                  << QByteArray("{\"power_w\": 0.0, \"sensitivity_db\": 90.0, "
                                                "\"distance_m\": 2.0, \"spl_1m_db\": null, "
                                                "\"spl_distance_db\": null, \"attenuation_db\": "
                                                "null, \"vrms\": {\"2\": 0.0, \"4\": 0.0, \"8\": "
                                                "0.0, \"16\": 0.0}}\n");
    QTest::newRow("text at 0 W, 1 kW range, 100 m")
        << kPoint
        << QStringList {"--range", "1000", "--power", "0", "--distance", "100", "--print", "text"}
        << kTitle
            + "Elec power (applied to speaker) = 0.0 W - [0.00 Vrms / 2 ohms] - [0.00 Vrms / 4 "
              "ohms] - [0.00 Vrms / 8 ohms] - [0.00 Vrms / 16 ohms]\n"
              "Speaker Sensitivity = 90.0 dB SPL / 1 W / 1 m\n"
              " > Sound Pressure Level at 1,00 m = - dB SPL  (with 0 W applied to speaker)\n"
              " > Sound Pressure Level at 100.00 m = - dB SPL  (with 0 W applied to speaker - "
              "Attenuation - dB / 1 m ref.)\n";
    QTest::newRow("text, 1 kW") << kPoint << QStringList {"--range", "1000",    "--power",
                                                          "1000",    "--print", "text"}
                                << kTitle
            + "Elec power (applied to speaker) = 1000.0 W - [44.72 Vrms / 2 ohms] - [63.25 "
              "Vrms / 4 ohms] - [89.44 Vrms / 8 ohms] - [126.49 Vrms / 16 ohms]\n"
              "Speaker Sensitivity = 90.0 dB SPL / 1 W / 1 m\n"
              " > Sound Pressure Level at 1,00 m = 120.0 dB SPL  (with 1000 W applied to "
              "speaker)\n"
              " > Sound Pressure Level at 2.00 m = 114.0 dB SPL  (with 1000 W applied to "
              "speaker - Attenuation 6.0 dB / 1 m ref.)\n";
    QTest::newRow("rtf at start, comma")
        << kComma << QStringList {"--print", "rtf", "--power", "10,0"}
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                      "Tahoma;}}\r\n{\\colortbl ;\\red255\\green128\\blue0;\\red192\\green192\\blue"
                      "192;\\red0\\green255\\blue0;\\red255\\green255\\blue0;\\red0\\green0\\blue0;"
                      "}\r\n\\pard\\plain\\f0"
                      "\\fs16\\chshdng0\\chcbpat5\\highlight5\\cf1  -----  All results shown here "
                      "are purely theorical ! -----\\par"
                      "\r\n\\par\r\n\\cf2 Elec power (applied to speaker) = \\cf3 10,0 W\\cf2  - "
                      "[4,47 Vrms / 2 ohms] - [6,32 Vrms / 4 ohms] - [8,94 Vrms / 8 ohms] - [12,65 "
                      "Vrms / 16 ohms]\\par\r\nSpeaker Sensitivity = \\cf3 90,0 dB SPL / 1 W / 1 m"
                      "\\par\r\n\\cf2  > Sound Pressure Level at 1,00 m = \\cf3 100,0 dB SPL\\cf2 "
                      "  (with 10 W applied to speaker)\\par\r\n > Sound Pressure Level at 2,00 m "
                      "= \\cf3 94,0 dB SPL\\cf2   (with 10 W applied to speaker - Attenuation\\cf4"
                      "  6,0 dB\\cf2  / 1 m ref.)\\par\r\n}");
    // The other separator of the two is still a decimal one where grouping cannot be meant.
    QTest::newRow("json, en_US, decimal comma")
        << "en_US.UTF-8" << QStringList {"--power", "12,5", "--print", "json"}
        << QByteArray("{\"power_w\": 12.5, \"sensitivity_db\": 90.0, \"distance_m\": 2.0, "
                      "\"spl_1m_db\": 100.96910013008056, \"spl_distance_db\": 94.94850021680094, "
                      "\"attenuation_db\": 6.020599913279624, \"vrms\": {\"2\": 5.0, \"4\": "
                      "7.0710678118654755, \"8\": 10.0, \"16\": 14.142135623730951}}\n");
    // Qt's own window-system options are QApplication's, not errors.
    QTest::newRow("Qt option passes")
        << kPoint << QStringList {"-platform", "xcb", "--print", "json"} << kStartJson;

    // Tables: CSV with a point and CRLF under a comma locale, text in the locale's numbers, JSON
    // as an array of the one state's objects.
    QTest::newRow("csv, comma locale, distance range")
        << kComma << QStringList {"--power", "12,5", "--distance", "1:2:0,5", "--print", "csv"}
        << QByteArray("power_w,sensitivity_db,distance_m,spl_1m_db,spl_distance_db,"
                      "attenuation_db,vrms_2_ohm,vrms_4_ohm,vrms_8_ohm,vrms_16_ohm\r\n"
                      "12.5,90,1,100.96910013008056,100.96910013008056,0,5,7.0710678118654755,"
                      "10,14.142135623730951\r\n"
                      "12.5,90,1.5,100.96910013008056,97.44727494896694,3.5218251811136247,5,"
                      "7.0710678118654755,10,14.142135623730951\r\n"
                      "12.5,90,2,100.96910013008056,94.94850021680094,6.020599913279624,5,"
                      "7.0710678118654755,10,14.142135623730951\r\n");
    QTest::newRow("text table, comma, reverse, 4 speakers")
        << kComma << QStringList {"--target-spl", "100",   "--speakers", "4",
                                  "--distance",   "4:8:4", "--print",    "text"}
        << QByteArray(
               "power_w  sensitivity_db  distance_m  spl_1m_db  spl_distance_db  attenuation_db  "
               "vrms_2_ohm  vrms_4_ohm  vrms_8_ohm  vrms_16_ohm  speakers  headroom_db  "
               "average_power_w  power_range_w  target_spl_db\n"
               "  40,00            90,0        4,00      106,0            100,0            12,0  "
               "      8,94       12,65       17,89        25,30         4          0,0           "
               " 40,00            100          100,0\n"
               " 160,00            90,0        8,00      112,0            100,0            18,1  "
               "     17,89       25,30       35,78        50,60         4          0,0           "
               "160,00           1000          100,0\n");
    QTest::newRow("json array of a power range")
        << kPoint << QStringList {"--power", "0:10:10", "--print", "json"}
        << QByteArray("[\n{\"power_w\": 0.0, \"sensitivity_db\": 90.0, \"distance_m\": 2.0, "
                      "\"spl_1m_db\": null, \"spl_distance_db\": null, \"attenuation_db\": null, "
                      "\"vrms\": {\"2\": 0.0, \"4\": 0.0, \"8\": 0.0, \"16\": 0.0}},\n"
                      + kStartJson.left(kStartJson.size() - 1) + "\n]\n");
    // The README's worked example.
    QTest::newRow("json, reverse with every option")
        << kPoint
        << QStringList {"--target-spl", "95",  "--headroom",         "6",  "--speakers",  "2",
                        "--distance",   "4",   "--sensitivity-2v83", "89", "--impedance", "4",
                        "--print",      "json"}
        << QByteArray(
               "{\"power_w\": 253.86502178203685, \"sensitivity_db\": 85.98487120279381, "
               "\"distance_m\": 4.0, \"spl_1m_db\": 110.03089986991944, \"spl_distance_db\": "
               "101.0, \"attenuation_db\": 12.041199826559248, \"vrms\": {\"2\": "
               "22.532865853327973, \"4\": 31.866284488910022, \"8\": 45.065731706655946, "
               "\"16\": 63.732568977820044}, \"speakers\": 2, \"headroom_db\": 6.0, "
               "\"average_power_w\": 63.76801036491824, \"power_range_w\": 1000, "
               "\"target_spl_db\": 95.0, \"sensitivity_2v83_db\": 89.0, \"impedance_ohm\": "
               "4.0}\n");
    // The log of the power found, as the window shows it.
    QTest::newRow("text, reverse, one state")
        << kPoint << QStringList {"--target-spl", "100", "--print", "text"}
        << kTitle
            + "Elec power (applied to speaker) = 40.0 W - [8.94 Vrms / 2 ohms] - [12.65 Vrms / 4 "
              "ohms] - [17.89 Vrms / 8 ohms] - [25.30 Vrms / 16 ohms]\n"
              "Speaker Sensitivity = 90.0 dB SPL / 1 W / 1 m\n"
              " > Sound Pressure Level at 1,00 m = 106.0 dB SPL  (with 40 W applied to speaker)\n"
              " > Sound Pressure Level at 2.00 m = 100.0 dB SPL  (with 40 W applied to speaker - "
              "Attenuation 6.0 dB / 1 m ref.)\n"
              "Target level at 2.00 m = 100.0 dB SPL\n"
              "Power needed = 40.0 W\n"
              "Average power = 40.0 W\n"
              "Speakers = 1\n"
              "Headroom = 0.0 dB\n";
    // One of the published cases: 85 dB SPL at 15 m from a 98 dB speaker, 12 dB of headroom.
    QTest::newRow("text, reverse with a headroom")
        << kComma << QStringList {"--target-spl", "85", "--headroom", "12",  "--sensitivity", "98",
                                  "--distance",   "15", "--print",    "text"}
        << kTitle
            + "Elec power (applied to speaker) = 178,7 W - [18,91 Vrms / 2 ohms] - [26,74 Vrms / "
              "4 ohms] - [37,81 Vrms / 8 ohms] - [53,48 Vrms / 16 ohms]\n"
              "Speaker Sensitivity = 98,0 dB SPL / 1 W / 1 m\n"
              " > Sound Pressure Level at 1,00 m = 120,5 dB SPL  (with 179 W applied to speaker)\n"
              " > Sound Pressure Level at 15,00 m = 97,0 dB SPL  (with 179 W applied to speaker - "
              "Attenuation 23,5 dB / 1 m ref.)\n"
              "Target level at 15,00 m = 85,0 dB SPL\n"
              "Power needed = 178,7 W  (for the peaks)\n"
              "Average power = 11,3 W\n"
              "Speakers = 1\n"
              "Headroom = 12,0 dB\n";
    // The values of a range as typed, and the row of each computed from it.
    QTest::newRow("csv, a range by tenths")
        << kPoint << QStringList {"--power", "0.2:0.4:0.1", "--print", "csv"}
        << QByteArray("power_w,sensitivity_db,distance_m,spl_1m_db,spl_distance_db,"
                      "attenuation_db,vrms_2_ohm,vrms_4_ohm,vrms_8_ohm,vrms_16_ohm\r\n"
                      "0.2,90,2,83.01029995663981,76.98970004336019,6.020599913279624,"
                      "0.6324555320336759,0.8944271909999159,1.2649110640673518,"
                      "1.7888543819998317\r\n"
                      "0.3,90,2,84.77121254719663,78.750612633917,6.020599913279624,"
                      "0.7745966692414834,1.0954451150103321,1.5491933384829668,"
                      "2.1908902300206643\r\n"
                      "0.4,90,2,86.02059991327963,80,6.020599913279624,0.8944271909999159,"
                      "1.2649110640673518,1.7888543819998317,2.5298221281347035\r\n");
    // Beyond the sliders, in feet, in a corner.
    QTest::newRow("jsonl beyond the sliders, feet, placement")
        << kComma
        << QStringList {"--power", "1024",        "--distance", "500ft",   "--sensitivity",
                        "79",      "--placement", "eighth",     "--print", "jsonl"}
        << QByteArray("{\"power_w\": 1024.0, \"sensitivity_db\": 79.0, \"distance_m\": 152.4, "
                      "\"spl_1m_db\": 109.10299956639813, \"spl_distance_db\": "
                      "74.44330022632649, \"attenuation_db\": 43.65969934007164, \"vrms\": "
                      "{\"2\": 45.254833995939045, \"4\": 64.0, \"8\": 90.50966799187809, "
                      "\"16\": 128.0}, \"speakers\": 1, \"headroom_db\": 0.0, "
                      "\"average_power_w\": 1024.0, \"power_range_w\": null, "
                      "\"boundary_gain_db\": 9.0}\n");
}

void tst_CommandLine::printAndVersion()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);

    const Run r = runProgram(args, locale);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.out, out);
    QCOMPARE(r.status, 0);
}

void tst_CommandLine::help()
{
    const Run r = runProgram({QStringLiteral("--help")}, kPoint);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    QVERIFY(r.out.startsWith("Usage: WattsToDecibels [--power W]"));
    // The project has no public address: the help names none.
    QVERIFY(r.out.endsWith("\nTo report a bug, see the README that comes with the source: the "
                           "project has no\npublic address.\n"));
    QVERIFY(!r.out.contains('@'));
    for (const char *option :
         {"--sensitivity DB", "--distance M", "--range 100|1000", "--target-spl DB",
          "--headroom DB", "--speakers N", "--sensitivity-2v83 DB", "--impedance OHMS",
          "--placement free|half|quarter|eighth", "--print FORMAT", "--version"})
        QVERIFY2(r.out.contains(option), option);
    // The formulas with the placement's gain and the feet.
    QVERIFY(r.out.contains("10 log10 N + B\n"));
    QVERIFY(r.out.contains("ft x 0.3048\n"));
    // No line beyond the width of the help's paragraphs.
    for (const QByteArray &line : r.out.split('\n'))
        QVERIFY2(line.size() <= 82, line.constData());
}

void tst_CommandLine::refused_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("err");

    const QByteArray power100 = "give a number from 0 to 100 W (to 1000 W with --range 1000)\n";
    const QByteArray options =
        "the options are --power W, --sensitivity DB, --distance M, --range 100|1000, "
        "--target-spl DB, --headroom DB, --speakers N, --sensitivity-2v83 DB, --impedance OHMS, "
        "--placement free|half|quarter|eighth, --print text|rtf|json|jsonl|csv, --help, "
        "--version\n";
    const auto row = [](const char *name, const QString &locale, const QStringList &args,
                        const QByteArray &err) {
        QTest::newRow(name) << locale << args
                            << "WattsToDecibels: " + err + "Try 'WattsToDecibels --help'.\n";
    };
    row("power above 100 W range", kPoint, {"--power", "150"},
        "--power '150' is not accepted; " + power100);
    row("power above 1 kW range", kPoint, {"--range", "1000", "--power", "1000.5"},
        "--power '1000.5' is not accepted; the window's slider goes from 0 to 1000 W: give "
        "--print for the figures\n");
    row("power beyond the sliders, 100 W range", kPoint, {"--power", "1024"},
        "--power '1024' is not accepted; the window's slider goes from 0 to 1000 W: give "
        "--print for the figures\n");
    row("power beyond the question", kPoint, {"--power", "1000001", "--print", "csv"},
        "--power '1000001' is not accepted; give a number from 0 to 1000000 W\n");
    row("distance beyond the slider", kPoint, {"--distance", "120"},
        "--distance '120' is not accepted; the window's slider goes from 0.01 to 100 m: give "
        "--print for the figures\n");
    row("distance beyond the question, comma", kComma, {"--distance", "10000,5", "--print", "text"},
        "--distance '10000,5' is not accepted; give a number from 0,01 to 10000 m, or feet with "
        "ft\n");
    row("sensitivity below the question", kPoint, {"--sensitivity", "39.9", "--print", "json"},
        "--sensitivity '39.9' is not accepted; give a number from 40 to 150 dB\n");
    row("negative power", kPoint, {"--power", "-1"}, "--power '-1' is not accepted; " + power100);
    row("sensitivity below range, comma", kComma, {"--sensitivity", "79,9"},
        "--sensitivity '79,9' is not accepted; the window's slider goes from 80 to 110 dB: give "
        "--print for the figures\n");
    row("distance below range, comma", kComma, {"--distance", "0.005"},
        "--distance '0.005' is not accepted; give a number from 0,01 to 100 m, or feet with ft\n");
    row("group separator, comma", kComma, {"--power", "1.234,5"},
        "--power '1.234,5' is not accepted; group separators are refused: for 1234,5, give "
        "1234,5\n");
    // What the locale reads as grouped, the point/comma swap would read as a decimal.
    row("grouped thousand, en_US", "en_US.UTF-8", {"--range", "1000", "--power", "1,000"},
        "--power '1,000' is not accepted; group separators are refused: for 1000, give 1000\n");
    row("grouped thousand, de_DE", kComma, {"--range", "1000", "--power", "1.000"},
        "--power '1.000' is not accepted; group separators are refused: for 1000, give 1000\n");
    row("leading zero is no group, en_US", "en_US.UTF-8", {"--distance", "0,005"},
        "--distance '0,005' is not accepted; give a number from 0.01 to 100 m, or feet with ft\n");
    row("grouped with decimals, en_US", "en_US.UTF-8", {"--distance", "1,000.5"},
        "--distance '1,000.5' is not accepted; group separators are refused: for 1000.5, give "
        "1000.5\n");
    row("group separator, point", kPoint, {"--power", "1,2,3"},
        "--power '1,2,3' is not accepted; " + power100);
    row("nan", kPoint, {"--distance", "nan"},
        "--distance 'nan' is not accepted; give a number from 0.01 to 100 m, or feet with ft\n");
    row("inf", kPoint, {"--sensitivity", "inf"},
        "--sensitivity 'inf' is not accepted; give a number from 80 to 110 dB\n");
    row("empty", kPoint, {"--power="}, "--power '' is not accepted; " + power100);
    row("missing value", kPoint, {"--print", "json", "--power"},
        "--power needs a value; " + power100);
    row("missing value, one dash", kPoint, {"-distance"},
        "-distance needs a value; give a number from 0.01 to 100 m, or feet with ft\n");
    // An option where the value should be: the option lacks its value, the option after it is
    // not the value.
    row("option instead of the value", kPoint, {"--power", "--print", "json"},
        "--power needs a value; " + power100);
    row("short option instead of the value", kPoint, {"-print", "-h"},
        "-print needs a value; give text, rtf, json, jsonl or csv\n");
    row("one-dash option instead of the value", kPoint, {"--target-spl", "-distance", "3"},
        "--target-spl needs a value; give a level in dB SPL\n");
    // A negative number is a value.
    row("negative number is the value", kPoint, {"--distance", "-1"},
        "--distance '-1' is not accepted; give a number from 0.01 to 100 m, or feet with ft\n");
    row("negative range is the value", kPoint, {"--headroom", "-6:0:3", "--print", "csv"},
        "--headroom '-6:0:3' is not accepted; give a number of dB, 0 or more\n");
    // Named as typed.
    row("one dash, as typed", kPoint, {"-power", "150"},
        "-power '150' is not accepted; " + power100);
    row("one dash with =, as typed", kPoint, {"-distance=0"},
        "-distance '0' is not accepted; give a number from 0.01 to 100 m, or feet with ft\n");
    row("twice, the second as typed", kPoint, {"--power", "1", "-power", "2"},
        "-power is given more than once; give it once\n");
    row("two questions, as typed", kPoint, {"-power", "5", "-target-spl", "90"},
        "-power and -target-spl are two questions; give one of them\n");
    row("range in the window, as typed", kPoint, {"-distance", "1:3:1"},
        "-distance '1:3:1' is a range, and the window shows one state; give --print text, json, "
        "jsonl or csv for a table\n");
    // Control characters in what is quoted: C0, DEL and C1 as \xHH, the rest as typed.
    row("escape sequence in a value", kPoint, {"--power", "\x1b[31m42"},
        "--power '\\x1b[31m42' is not accepted; " + power100);
    row("DEL, C1 and tab in a value", kPoint,
        {"--power",
         QString::fromUtf8("4\x7f"
                           "2\u009b\u0085\t")},
        "--power '4\\x7f2\\x9b\\x85\\x09' is not accepted; " + power100);
    row("line end in an unknown option", kPoint, {"--po\nwer"},
        "unknown option '--po\\x0awer'; " + options);
    row("escape in an argument", kPoint, {"\x1b]0;title\x07"},
        "unexpected argument '\\x1b]0;title\\x07'; " + options);
    row("letters beyond Latin-1 stay", kPoint, {"--distance", QString::fromUtf8("\u00e9\u4e2d")},
        "--distance '" + QString::fromUtf8("\u00e9\u4e2d").toUtf8()
            + "' is not accepted; give a number from 0.01 to 100 m, or feet with ft\n");
    row("value to a flag", kPoint, {"--version=2"}, "'--version' takes no value; give it alone\n");
    row("bad range", kPoint, {"--range", "500"},
        "--range '500' is not accepted; give 100 or 1000\n");
    row("bad format", kPoint, {"--print", "xml"},
        "--print 'xml' is not accepted; give text, rtf, json, jsonl or csv\n");
    row("unknown option", kPoint, {"--watts", "5"}, "unknown option '--watts'; " + options);
    row("unknown short option", kPoint, {"-x"}, "unknown option '-x'; " + options);
    // Quoted as typed, whatever the length of the name.
    row("unknown, two dashes, one letter", kPoint, {"--x"}, "unknown option '--x'; " + options);
    row("unknown, one dash, two letters", kPoint, {"-xy"}, "unknown option '-xy'; " + options);
    row("unknown with a value", kPoint, {"--watts=5"}, "unknown option '--watts'; " + options);
    row("argument", kPoint, {"12"}, "unexpected argument '12'; " + options);
    row("twice", kPoint, {"--power", "5", "--power", "6"},
        "--power is given more than once; give it once\n");

    // Ranges, the reverse question, several speakers, the 2.83 V rating.
    const QByteArray rowFormats = "give --print text, json, jsonl or csv for a table\n";
    row("zero step", kPoint, {"--distance", "1:10:0", "--print", "csv"},
        "--distance '1:10:0' is not accepted; give a range FROM:TO:STEP with a STEP above 0\n");
    row("negative step, comma", kComma, {"--power", "10:1:-0,5", "--print", "csv"},
        "--power '10:1:-0,5' is not accepted; give a range FROM:TO:STEP with a STEP above 0\n");
    row("FROM above TO", kPoint, {"--distance", "10:1:1", "--print", "csv"},
        "--distance '10:1:1' is not accepted; give a range FROM:TO:STEP with FROM at most TO\n");
    row("two parts", kPoint, {"--distance", "1:2", "--print", "csv"},
        "--distance '1:2' is not accepted; a range is FROM:TO:STEP; give a number from 0.01 to "
        "10000 m, or feet with ft\n");
    row("range beyond the slider", kPoint, {"--distance", "0:10:1", "--print", "csv"},
        "--distance '0:10:1' is not accepted; give a number from 0.01 to 10000 m, or feet with "
        "ft\n");
    row("last value beyond the power range", kPoint, {"--power", "50:150:50"},
        "--power '50:150:50' is not accepted; " + power100);
    row("one range too long", kPoint, {"--distance", "0.01:100:0.000000001", "--print", "csv"},
        "--distance '0.01:100:0.000000001' is not accepted; it has more than 10000000 values; "
        "give a larger STEP\n");
    row("more than ten million rows", kPoint,
        {"--distance", "0.01:100:0.0001", "--power", "0:100:0.5", "--print", "csv"},
        "--distance '0.01:100:0.0001' and --power '0:100:0.5' give more than 10000000 rows; "
        "give fewer values\n");
    row("target needing no power", kPoint, {"--target-spl", "-3500", "--print", "json"},
        "--target-spl '-3500' is not accepted; it needs no power (less than 2.23e-308 W): give "
        "a higher level\n");
    row("target needing no power at one end", kPoint,
        {"--target-spl", "-3500:100:100", "--print", "csv"},
        "--target-spl '-3500:100:100' is not accepted; it needs no power (less than 2.23e-308 "
        "W): give a higher level\n");
    row("target needing a non-finite power", kPoint, {"--target-spl", "3500", "--print", "json"},
        "--target-spl '3500' is not accepted; it needs more than 1000000 W for each speaker: give "
        "a lower level\n");
    row("target not a number", kPoint, {"--target-spl", "inf", "--print", "json"},
        "--target-spl 'inf' is not accepted; give a level in dB SPL\n");
    row("0 speakers", kPoint, {"--speakers", "0", "--print", "json"},
        "--speakers '0' is not accepted; give a whole number from 1 to 10000\n");
    row("speakers by halves", kPoint, {"--speakers", "1:4:0.5", "--print", "csv"},
        "--speakers '1:4:0.5' is not accepted; give a whole number from 1 to 10000\n");
    row("speakers beyond 10000", kPoint, {"--speakers", "1e300", "--print", "json"},
        "--speakers '1e300' is not accepted; give a whole number from 1 to 10000\n");
    row("target beyond the question's power", kPoint,
        {"--target-spl", "100:160:10", "--print", "csv"},
        "--target-spl '100:160:10' is not accepted; it needs 40000000 W for each speaker, more "
        "than 1000000 W: give a lower level\n");
    row("headroom leaving no average power", kPoint, {"--headroom", "4000", "--print", "json"},
        "--headroom '4000' is not accepted; it leaves an average power below 2.23e-308 W: give a "
        "smaller headroom\n");
    row("range in two units", kPoint, {"--distance", "1m:10ft:1", "--print", "csv"},
        "--distance '1m:10ft:1' is not accepted; give the range in one unit, after TO "
        "(1:50:1ft)\n");
    row("unit of another option", kPoint, {"--power", "10ft", "--print", "csv"},
        "--power '10ft' is not accepted; give a number from 0 to 1000000 W\n");
    row("unknown placement", kPoint, {"--placement", "wall"},
        "--placement 'wall' is not accepted; give free, half, quarter or eighth\n");
    row("placement in the window", kPoint, {"--placement", "quarter"},
        "the window shows a speaker in free space; give --print for --placement 'quarter', or "
        "--target-spl for the power it needs\n");
    row("impedance 0", kPoint, {"--sensitivity-2v83", "88", "--impedance", "0", "--print", "json"},
        "--impedance '0' is not accepted; give a number of ohms above 0\n");
    row("impedance range from 0, comma", kComma,
        {"--sensitivity-2v83", "88", "--impedance", "0:8:4", "--print", "csv"},
        "--impedance '0:8:4' is not accepted; give a number of ohms above 0\n");
    row("negative headroom", kPoint, {"--headroom", "-3", "--print", "json"},
        "--headroom '-3' is not accepted; give a number of dB, 0 or more\n");
    row("rated sensitivity beyond the question", kPoint,
        {"--sensitivity-2v83", "160", "--impedance", "4", "--print", "json"},
        "--sensitivity-2v83 '160' is not accepted; at 160 dB and 4 ohms it is 156.98 dB at 1 W, "
        "and that must lie from 40 to 150 dB\n");
    row("rated sensitivity beyond the slider", kPoint,
        {"--sensitivity-2v83", "82", "--impedance", "4"},
        "--sensitivity-2v83 '82' is not accepted; at 82 dB and 4 ohms it is 78.98 dB at 1 W, "
        "and the window's slider goes from 80 to 110 dB: give --print for the figures\n");
    row("window beyond 1 kW", kPoint, {"--target-spl", "130"},
        "--target-spl '130' needs 40000 W for each speaker, more than the window's 1000 W; give "
        "--print for the figures\n");
    row("range in the window", kPoint, {"--distance", "1:10:1"},
        "--distance '1:10:1' is a range, and the window shows one state; " + rowFormats);
    row("range in RTF", kPoint, {"--print", "rtf", "--power", "1:10:1"},
        "--power '1:10:1' is a range, and --print rtf shows one state; " + rowFormats);
    row("speakers in the window", kPoint, {"--speakers", "4"},
        "the window shows one speaker; give --print for --speakers '4', or --target-spl for the "
        "power it needs\n");
    row("headroom in the window", kPoint, {"--headroom", "3"},
        "the window shows no average power; give --print for --headroom '3', or --target-spl "
        "for the power it needs\n");
    row("power and target", kPoint, {"--power", "5", "--target-spl", "90"},
        "--power and --target-spl are two questions; give one of them\n");
    row("both sensitivities", kPoint,
        {"--sensitivity", "90", "--sensitivity-2v83", "90", "--impedance", "8"},
        "--sensitivity (at 1 W) and --sensitivity-2v83 (at 2.83 V) are two ratings of the same "
        "sensitivity; give one of them\n");
    row("2.83 V without impedance", kPoint, {"--sensitivity-2v83", "90"},
        "--sensitivity-2v83 needs --impedance, the impedance its 2.83 V rating is for\n");
    row("impedance alone", kPoint, {"--impedance", "8"},
        "--impedance is the impedance of a 2.83 V rating; give it with --sensitivity-2v83\n");
}

void tst_CommandLine::refused()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, err);

    const Run r = runProgram(args, locale);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, 2);
}

// The accepted ranges are the sliders' own for the window, the question's with --print: both
// ends accepted, the next double beyond refused.
void tst_CommandLine::rangesAreTheSliders_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<bool>("isRange1000");
    QTest::addColumn<bool>("isPrint");

    QTest::newRow("power 100 W") << "--power"
                                 << "tbElecPower" << false << false;
    QTest::newRow("power 1 kW") << "--power"
                                << "tbElecPower" << true << false;
    QTest::newRow("sensitivity") << "--sensitivity"
                                 << "tbSpeakerSensitvity" << false << false;
    QTest::newRow("distance") << "--distance"
                              << "tbDistance" << false << false;
    QTest::newRow("power, print") << "--power"
                                  << "tbElecPower" << false << true;
    QTest::newRow("sensitivity, print") << "--sensitivity"
                                        << "tbSpeakerSensitvity" << false << true;
    QTest::newRow("distance, print") << "--distance"
                                     << "tbDistance" << false << true;
}

void tst_CommandLine::rangesAreTheSliders()
{
    QFETCH(QString, option);
    QFETCH(QString, slider);
    QFETCH(bool, isRange1000);
    QFETCH(bool, isPrint);

    QLocale::setDefault(QLocale::c());
    TForm1 form;
    if (isRange1000)
        form.rbElecPower1000W->setChecked(true);
    const auto *t = form.findChild<TrackBar *>(slider);
    QVERIFY(t);
    const QString range = QLatin1String(isRange1000 ? "1000" : "100");
    const auto accepts = [&](double v) {
        QStringList args = {QStringLiteral("WattsToDecibels"), QStringLiteral("--range"), range,
                            option, QString::number(v, 'g', 17)};
        if (isPrint)
            args += {QStringLiteral("--print"), QStringLiteral("json")};
        return parseCommandLine(args, QLocale::c()).action
            == (isPrint ? CommandLine::Action::Print : CommandLine::Action::OpenWindow);
    };
    ValueRange limits {t->minimum(), t->maximum()};
    for (const InputColumn &c : inputColumns()) {
        if (isPrint && form.slider(c.input) == t)
            limits = questionRange(c.input);
    }
    QVERIFY(accepts(limits.minimum));
    QVERIFY(accepts(limits.maximum));
    QVERIFY(!accepts(std::nextafter(limits.minimum, -HUGE_VAL)));
    QVERIFY(!accepts(std::nextafter(limits.maximum, HUGE_VAL)));
    // The question's limits are wider than every slider.
    if (isPrint)
        QVERIFY(limits.maximum > t->maximum() && limits.minimum <= t->minimum());
}

// --print gives what the window's two copies put on the clipboard, byte for byte.
void tst_CommandLine::printMatchesWindowCopies_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("start") << "en_US" << QStringList {};
    QTest::newRow("comma, below 1 m")
        << "de_DE" << QStringList {"--power", "0,001", "--distance", "0,01"};
    QTest::newRow("1 kW, loud") << "en_US"
                                << QStringList {"--range",       "1000", "--power",    "1000",
                                                "--sensitivity", "110",  "--distance", "1"};
    QTest::newRow("0 W") << "fr_FR" << QStringList {"--power", "0", "--distance", "1,5"};
}

void tst_CommandLine::printMatchesWindowCopies()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, args);

    QLocale::setDefault(QLocale(locale));
    const CommandLine c = parseCommandLine(QStringList {QStringLiteral("WattsToDecibels")} + args);
    QCOMPARE(c.action, CommandLine::Action::OpenWindow);
    TForm1 form;
    applyStartOptions(form, c.options);

    const LevelValues levels = levelsFor(c.options.values);
    form.ActEditCopyRTF->trigger();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(printedLevels(levels, PrintFormat::Rtf), mime->data(QStringLiteral("text/rtf")));

    form.ActEditCopyRaw->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.contains(QLatin1String("\r\n")));
    QCOMPARE(QString::fromUtf8(printedLevels(levels, PrintFormat::Text)),
             QString(copied).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

// Opening the window with values gives what choosing the range and typing the values gives.
void tst_CommandLine::startValuesAsTypedInDialogs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("isRange1000");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("sensitivity");
    QTest::addColumn<QString>("distance");

    QTest::newRow("defaults") << "en_US" << false << "10"
                              << "90"
                              << "2";
    QTest::newRow("point") << "en_US" << false << "12.34"
                           << "85,5"
                           << "0.05";
    QTest::newRow("comma, 1 kW") << "de_DE" << true << "750,25"
                                 << "109.9"
                                 << "1e2";
    QTest::newRow("0 W") << "de_DE" << false << "0"
                         << "80"
                         << "0,5";
    // A copied spreadsheet cell ends in a line end.
    QTest::newRow("line ends after the numbers") << "en_US" << false << "12.5\r\n"
                                                 << "85\n"
                                                 << "3\t \n";
}

void tst_CommandLine::startValuesAsTypedInDialogs()
{
    QFETCH(QString, locale);
    QFETCH(bool, isRange1000);
    QFETCH(QString, power);
    QFETCH(QString, sensitivity);
    QFETCH(QString, distance);

    QLocale::setDefault(QLocale(locale));
    QStringList args = {QStringLiteral("WattsToDecibels"),
                        QStringLiteral("--power"),
                        power,
                        QStringLiteral("--sensitivity"),
                        sensitivity,
                        QStringLiteral("--distance"),
                        distance};
    if (isRange1000)
        args += {QStringLiteral("--range"), QStringLiteral("1000")};
    const CommandLine c = parseCommandLine(args);
    QCOMPARE(c.action, CommandLine::Action::OpenWindow);
    TForm1 fromCommandLine;
    applyStartOptions(fromCommandLine, c.options);

    TForm1 typed;
    if (isRange1000)
        typed.rbElecPower1000W->click();
    QString answer;
    typed.setInputQuery([&](const QString &, const QString &, const QString &) { return answer; });
    answer = power;
    typed.lblElecPowerDblClick();
    answer = sensitivity;
    typed.lblSpeakerSensitvityDblClick();
    answer = distance;
    typed.lblDistanceDblClick();

    QVERIFY(fromCommandLine.levels() == typed.levels());
    QCOMPARE(fromCommandLine.rbElecPower1000W->isChecked(), isRange1000);
    QCOMPARE(fromCommandLine.tbElecPower->maximum(), typed.tbElecPower->maximum());
    for (const char *label : {"lblElecPower", "lblSpeakerSensitvity", "lblDistance", "lblSPL_1W_1m",
                              "lblSPL_1W_Xm", "lblSPL_1W_Xm_desc"}) {
        QCOMPARE(fromCommandLine.findChild<QLabel *>(label)->text(),
                 typed.findChild<QLabel *>(label)->text());
    }
    QCOMPARE(fromCommandLine.reLog->plainText(), typed.reLog->plainText());
}

void tst_CommandLine::noWindowSystem_data()
{
    // A display number that no X server here answers: neither its socket nor its lock exists.
    int free = 4000;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free))
           || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(free)))
        ++free;
    const QString display = QStringLiteral(":%1").arg(free);

    QTest::addColumn<QStringList>("environment"); // NAME=value to set, NAME alone to remove
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("no DISPLAY") << QStringList {"DISPLAY", "QT_QPA_PLATFORM"} << QStringList {}
                                << QStringLiteral("DISPLAY is not set");
    QTest::newRow("unreachable DISPLAY")
        << QStringList {"DISPLAY=" + display, "QT_QPA_PLATFORM"} << QStringList {}
        << QStringLiteral("cannot open display \"%1\"").arg(display);
    QTest::newRow("unreachable -display")
        << QStringList {"DISPLAY", "QT_QPA_PLATFORM"} << QStringList {"-display", display}
        << QStringLiteral("cannot open display \"%1\"").arg(display);
    QTest::newRow("unknown QT_QPA_PLATFORM")
        << QStringList {"QT_QPA_PLATFORM=nonexistent"} << QStringList {}
        << QStringLiteral("no window system \"nonexistent\"");
    QTest::newRow("unknown -platform") << QStringList {"QT_QPA_PLATFORM"}
                                       << QStringList {"-platform", "nonexistent", "--power", "20"}
                                       << QStringLiteral("no window system \"nonexistent\"");
    // Started by a script (./run), the hint is the script's whole command.
    QTest::newRow("started by a script")
        << QStringList {"DISPLAY", "QT_QPA_PLATFORM", "WTD_START_COMMAND=scripts/start"}
        << QStringList {"--power", "20"}
        << QStringLiteral("DISPLAY is not set; to run without one, use --print for the levels as "
                          "text, or start the window under xvfb-run (xvfb-run -a scripts/start)");
}

// Without a window system the window path ends at once: one line on standard error naming what
// could not be opened and the ways to run without a window, status 1, and no abort.
void tst_CommandLine::noWindowSystem()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, args);
    QFETCH(QString, named);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_FATAL_WARNINGS", "WTD_START_COMMAND"})
        env.remove(QString::fromLatin1(name));
    for (const QString &e : environment) {
        const qsizetype eq = e.indexOf(u'=');
        if (eq < 0)
            env.remove(e);
        else
            env.insert(e.left(eq), e.mid(eq + 1));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WTD_PROGRAM), args);
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, err.constData());
    const QString line = QString::fromLocal8Bit(err);
    QVERIFY2(line.startsWith(QLatin1String("WattsToDecibels: ")), err.constData());
    QVERIFY2(line.contains(named), err.constData());
    QVERIFY2(line.contains(QLatin1String("--print")), err.constData());
    QVERIFY2(line.contains(QLatin1String("xvfb-run")), err.constData());
}

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
