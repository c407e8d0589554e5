#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "core/Rtf.h"

#include <QTest>

using namespace wtd;

namespace {

LevelValues levelsFor(double power, double sensitivity, double distance)
{
    return computeLevels(power, sensitivity, distance);
}

// The log's text as a log freshly written with `v` holds it, '\n' for each line end.
QString logText(const LevelValues &v, const QLocale &locale = QLocale())
{
    return logDocument(logElements(v, locale), kLogFontFamily.toString(),
                       rtfHalfPointsForPixels(kLogFontPixels))
        .plainText();
}

// The log's lines, without the final empty one.
QStringList logLines(const LevelValues &v, const QLocale &locale)
{
    QStringList lines = logText(v, locale).split(u'\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

const QString kTitle =
    QStringLiteral(" -----  All results shown here are purely theorical ! -----");

} // namespace

class tst_LogContent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startupLog_data();
    void startupLog();
    void elementKindsAndColors();
    void voltages_data();
    void voltages();
    void distanceAndAttenuation_data();
    void distanceAndAttenuation();
    void zeroPower_data();
    void zeroPower();
};

void tst_LogContent::initTestCase()
{
    registerFonts();
}

void tst_LogContent::startupLog_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("point") << "en_US"
                           << QStringList {
                                  kTitle,
                                  QString(),
                                  "Elec power (applied to speaker) = 10.0 W - [4.47 Vrms / 2 ohms] "
                                  "- [6.32 Vrms / 4 ohms] - [8.94 Vrms / 8 ohms] - [12.65 Vrms / "
                                  "16 ohms]",
                                  "Speaker Sensitivity = 90.0 dB SPL / 1 W / 1 m",
                                  " > Sound Pressure Level at 1,00 m = 100.0 dB SPL  (with 10 W "
                                  "applied to speaker)",
                                  " > Sound Pressure Level at 2.00 m = 94.0 dB SPL  (with 10 W "
                                  "applied to speaker - Attenuation 6.0 dB / 1 m ref.)"};
    QTest::newRow("comma") << "fr_FR"
                           << QStringList {
                                  kTitle,
                                  QString(),
                                  "Elec power (applied to speaker) = 10,0 W - [4,47 Vrms / 2 ohms] "
                                  "- [6,32 Vrms / 4 ohms] - [8,94 Vrms / 8 ohms] - [12,65 Vrms / "
                                  "16 ohms]",
                                  "Speaker Sensitivity = 90,0 dB SPL / 1 W / 1 m",
                                  " > Sound Pressure Level at 1,00 m = 100,0 dB SPL  (with 10 W "
                                  "applied to speaker)",
                                  " > Sound Pressure Level at 2,00 m = 94,0 dB SPL  (with 10 W "
                                  "applied to speaker - Attenuation 6,0 dB / 1 m ref.)"};
}

void tst_LogContent::startupLog()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, lines);
    QLocale::setDefault(QLocale(locale));
    // The default argument is the user's locale.
    const QString text = logText(levelsFor(10, 90, 2));
    QCOMPARE(text.split(u'\n'), lines + QStringList {QString()});
}

void tst_LogContent::elementKindsAndColors()
{
    using K = LogElement::Kind;
    const QList<LogElement> e = logElements(levelsFor(10, 90, 2), QLocale::c());
    const QList<std::pair<K, TColor>> expected {
        {K::Run, 0x000080FF}, {K::LineBreak, 0},  {K::Rule, clGray},  {K::Run, clSilver},
        {K::Run, clLime},     {K::Run, clSilver}, {K::LineBreak, 0},  {K::Run, clSilver},
        {K::Run, clLime},     {K::LineBreak, 0},  {K::Run, clSilver}, {K::Run, clLime},
        {K::Run, clSilver},   {K::LineBreak, 0},  {K::Run, clSilver}, {K::Run, clLime},
        {K::Run, clSilver},   {K::Run, clYellow}, {K::Run, clSilver}, {K::LineBreak, 0}};
    QCOMPARE(e.size(), expected.size());
    for (qsizetype i = 0; i < e.size(); ++i) {
        QCOMPARE(e[i].kind, expected[i].first);
        if (e[i].kind != K::LineBreak)
            QCOMPARE(e[i].color, expected[i].second);
    }
    QCOMPARE(e[2].penWidth, 1);
    QCOMPARE(e[2].penStyle, Qt::SolidLine);
    QCOMPARE(e[4].text, QStringLiteral("10.0 W"));
    QCOMPARE(e[11].text, QStringLiteral("100.0 dB SPL"));
    QCOMPARE(e[15].text, QStringLiteral("94.0 dB SPL"));
    QCOMPARE(e[17].text, QStringLiteral(" 6.0 dB"));
}

void tst_LogContent::voltages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("power");
    QTest::addColumn<QString>("line");

    QTest::newRow("100 W") << "en_US" << 100.0
                           << "Elec power (applied to speaker) = 100.0 W - [14.14 Vrms / 2 ohms] - "
                              "[20.00 Vrms / 4 ohms] - [28.28 Vrms / 8 ohms] - [40.00 Vrms / 16 "
                              "ohms]";
    QTest::newRow("1000 W") << "en_US" << 1000.0
                            << "Elec power (applied to speaker) = 1000.0 W - [44.72 Vrms / 2 ohms] "
                               "- [63.25 Vrms / 4 ohms] - [89.44 Vrms / 8 ohms] - [126.49 Vrms / "
                               "16 ohms]";
    QTest::newRow("1000 W comma") << "de_DE" << 1000.0
                                  << "Elec power (applied to speaker) = 1000,0 W - [44,72 Vrms / 2 "
                                     "ohms] - [63,25 Vrms / 4 ohms] - [89,44 Vrms / 8 ohms] - "
                                     "[126,49 Vrms / 16 ohms]";
    // Halves go away from zero: 2.5 W is "3 W" where no decimals are shown.
    QTest::newRow("2.5 W") << "en_US" << 2.5
                           << "Elec power (applied to speaker) = 2.5 W - [2.24 Vrms / 2 ohms] - "
                              "[3.16 Vrms / 4 ohms] - [4.47 Vrms / 8 ohms] - [6.32 Vrms / 16 ohms]";
}

void tst_LogContent::voltages()
{
    QFETCH(QString, locale);
    QFETCH(double, power);
    QFETCH(QString, line);
    QLocale::setDefault(QLocale(locale));
    const QStringList lines = logLines(levelsFor(power, 90, 2), QLocale());
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[2], line);
    const QString with = QStringLiteral("(with %1 W applied").arg(qRound(power));
    QVERIFY2(lines[4].contains(with), qPrintable(lines[4]));
}

void tst_LogContent::distanceAndAttenuation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("line");

    QTest::newRow("0.5 m")
        << "en_US" << 0.5
        << " > Sound Pressure Level at 0.50 m = 106.0 dB SPL  (with 10 W applied "
           "to speaker - Attenuation -6.0 dB / 1 m ref.)";
    QTest::newRow("1 m") << "en_US" << 1.0
                         << " > Sound Pressure Level at 1.00 m = 100.0 dB SPL  (with 10 W applied "
                            "to speaker - Attenuation 0.0 dB / 1 m ref.)";
    QTest::newRow("100 m") << "en_US" << 100.0
                           << " > Sound Pressure Level at 100.00 m = 60.0 dB SPL  (with 10 W "
                              "applied to speaker - Attenuation 40.0 dB / 1 m ref.)";
    QTest::newRow("0.5 m comma") << "fr_FR" << 0.5
                                 << " > Sound Pressure Level at 0,50 m = 106,0 dB SPL  (with 10 W "
                                    "applied to speaker - Attenuation -6,0 dB / 1 m ref.)";
}

void tst_LogContent::distanceAndAttenuation()
{
    QFETCH(QString, locale);
    QFETCH(double, distance);
    QFETCH(QString, line);
    QLocale::setDefault(QLocale(locale));
    const QStringList lines = logLines(levelsFor(10, 90, distance), QLocale());
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[5], line);
    // The level at 1 m keeps its fixed "1,00 m" under every locale.
    QVERIFY(lines[4].startsWith(QStringLiteral(" > Sound Pressure Level at 1,00 m = ")));
}

void tst_LogContent::zeroPower_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("point") << "en_US"
                           << QStringList {
                                  "Elec power (applied to speaker) = 0.0 W - [0.00 Vrms / "
                                  "2 ohms] - [0.00 Vrms / 4 ohms] - [0.00 Vrms / 8 ohms] - "
                                  "[0.00 Vrms / 16 ohms]",
                                  "Speaker Sensitivity = 90.0 dB SPL / 1 W / 1 m",
                                  " > Sound Pressure Level at 1,00 m = - dB SPL  (with 0 W "
                                  "applied to speaker)",
                                  " > Sound Pressure Level at 3.00 m = - dB SPL  (with 0 W "
                                  "applied to speaker - Attenuation - dB / 1 m ref.)"};
    QTest::newRow("comma") << "de_DE"
                           << QStringList {
                                  "Elec power (applied to speaker) = 0,0 W - [0,00 Vrms / "
                                  "2 ohms] - [0,00 Vrms / 4 ohms] - [0,00 Vrms / 8 ohms] - "
                                  "[0,00 Vrms / 16 ohms]",
                                  "Speaker Sensitivity = 90,0 dB SPL / 1 W / 1 m",
                                  " > Sound Pressure Level at 1,00 m = - dB SPL  (with 0 W "
                                  "applied to speaker)",
                                  " > Sound Pressure Level at 3,00 m = - dB SPL  (with 0 W "
                                  "applied to speaker - Attenuation - dB / 1 m ref.)"};
}

void tst_LogContent::zeroPower()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, lines);
    QLocale::setDefault(QLocale(locale));
    const LevelValues v = levelsFor(0, 90, 3);
    QVERIFY(!v.sound);
    QCOMPARE(logLines(v, QLocale()).mid(2), lines);
}

QTEST_MAIN(tst_LogContent)
#include "tst_logcontent.moc"
