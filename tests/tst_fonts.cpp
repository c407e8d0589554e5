#include "core/Fonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace wtd;

class tst_Fonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerFonts(); }
    void resolvesToInstalledFamily_data();
    void resolvesToInstalledFamily();
    void installedFontDrawsTheSame_data();
    void installedFontDrawsTheSame();
};

// Debian's fonts-wine and fonts-liberation2 (scripts/deps.sh) give these faces.
void tst_Fonts::resolvesToInstalledFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("hasSubstitutes");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans" << true;
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono" << true;
    QTest::newRow("Tahoma, added from Wine") << "Tahoma"
                                             << "Tahoma" << false;
    QTest::newRow("MS Sans Serif, added from Wine") << "MS Sans Serif"
                                                    << "MS Sans Serif" << false;
    QTest::newRow("installed already") << "DejaVu Sans"
                                       << "DejaVu Sans" << false;
    QTest::newRow("unknown, left to Qt") << "No Such Face"
                                         << "No Such Face" << false;
}

void tst_Fonts::resolvesToInstalledFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, installed);
    QFETCH(bool, hasSubstitutes);
    QCOMPARE(installedFamily(family), installed);
    // A family found as it is gets no substitutes: each would cost a fallback sort at first use.
    QCOMPARE(!QFont::substitutes(family).isEmpty(), hasSubstitutes);
}

// The installed font is a shortcut, never another look: same face file, same pixels.
void tst_Fonts::installedFontDrawsTheSame_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::newRow("meter") << "Arial" << 13 << false << "dB SPL / 1 m 130 dB 100 W";
    QTest::newRow("value label") << "Courier New" << 21 << true << "100 dBSPL 2.0 m";
    QTest::newRow("form") << "Tahoma" << 11 << false << "Power amplifier (PA) 110 dB";
}

void tst_Fonts::installedFontDrawsTheSame()
{
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    const QFont layout = layoutFont(family, pixelSize, bold);
    const QFont installed = installedFont(family, pixelSize, bold);
    QCOMPARE(QFontInfo(installed).family(), QFontInfo(layout).family());
    QCOMPARE(QFontInfo(installed).bold(), QFontInfo(layout).bold());
    QCOMPARE(QFontInfo(installed).pixelSize(), QFontInfo(layout).pixelSize());

    const auto draw = [&text](const QFont &font) {
        QImage image(320, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::green);
        p.drawText(QPointF(2, 28), text);
        return image;
    };
    const QImage expected = draw(layout);
    QImage blank(expected.size(), expected.format());
    blank.fill(Qt::black);
    QVERIFY(expected != blank);
    QCOMPARE(draw(installed), expected);
}

QTEST_MAIN(tst_Fonts)
#include "tst_fonts.moc"
