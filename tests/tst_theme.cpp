#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "core/Colors.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"
#include "widgets/RichLog.h"
#include "widgets/SpinnerPair.h"
#include "widgets/TrackBar.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <QStyleOptionButton>

#include <cmath>
#include <memory>

using namespace wtd;

namespace {

// A dark desktop theme as a platform theme hands it to the application.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x30, 0x30, 0x34));
    p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
    p.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x40));
    p.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// Contrast ratio of two colors as WCAG 2 measures it, 1 to 21.
double contrast(QColor a, QColor b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb rgb(const QImage &img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

} // namespace

// The window follows the desktop's light or dark theme where the layout leaves a color open (the
// client area's button face, the description labels' text, menus, dialogs) and keeps every color
// the layout gives.
class tst_Theme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openColorsFollow_data();
    void openColorsFollow();
    void givenColorsStay_data();
    void givenColorsStay();
    void drawnControlsKeepTheirColors_data();
    void drawnControlsKeepTheirColors();
    void rangeButtonDotStandsOut_data();
    void rangeButtonDotStandsOut();
    void rangeButtonIndicatorContrast_data();
    void rangeButtonIndicatorContrast();

private:
    // Builds the window with the dark palette applied before it, or switched to after.
    void makeWindow(bool darkFirst);

    QPalette m_light;
    std::unique_ptr<TForm1> f;
};

void tst_Theme::initTestCase()
{
    registerFonts();
    m_light = QApplication::palette();
}

void tst_Theme::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_Theme::cleanup()
{
    f.reset();
    QApplication::setPalette(m_light);
}

void tst_Theme::makeWindow(bool darkFirst)
{
    if (darkFirst)
        QApplication::setPalette(darkPalette());
    f = std::make_unique<TForm1>();
    if (!darkFirst)
        QApplication::setPalette(darkPalette()); // the desktop switches while the program runs
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
}

void tst_Theme::openColorsFollow_data()
{
    QTest::addColumn<bool>("darkFirst");
    QTest::newRow("dark at start") << true;
    QTest::newRow("switched to dark") << false;
}

void tst_Theme::openColorsFollow()
{
    QFETCH(bool, darkFirst);
    makeWindow(darkFirst);
    const QPalette dark = darkPalette();

    // The client area's face, where no control covers it.
    const QImage client = f->centralWidget()->grab().toImage();
    QCOMPARE(rgb(client, 5, 5), dark.color(QPalette::Button).rgb() & 0xFFFFFF);
    QCOMPARE(rgb(client, 810, 530), dark.color(QPalette::Button).rgb() & 0xFFFFFF);

    for (QLabel *l :
         {f->Label4, f->Label5, f->lblSPL_1W_1m_desc, f->lblDistance_desc, f->lblSPL_1W_Xm_desc}) {
        QCOMPARE(l->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
        QVERIFY(!l->autoFillBackground());
    }
    QCOMPARE(f->menuBar()->palette().color(QPalette::Window), dark.color(QPalette::Window));
    for (QMenu *m : f->menuBar()->findChildren<QMenu *>())
        QCOMPARE(m->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    TfmAbout about(f.get());
    QCOMPARE(about.palette().color(QPalette::Window), dark.color(QPalette::Window));
}

void tst_Theme::givenColorsStay_data()
{
    QTest::addColumn<bool>("darkFirst");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TColor>("text");
    QTest::addColumn<TColor>("background");

    for (bool darkFirst : {true, false}) {
        const char *when = darkFirst ? "dark at start" : "switched to dark";
        auto row = [&](const char *name, TColor text, TColor background) {
            QTest::addRow("%s, %s", name, when)
                << darkFirst << QString::fromLatin1(name) << text << background;
        };
        row("lblElecPower", clLime, 0x202020);
        row("lblSpeakerSensitvity", clYellow, clBlack);
        row("lblSPL_1W_1m", clAqua, 0x202020);
        row("lblDistance", clYellow, clBlack);
        row("lblSPL_1W_Xm", clAqua, 0x202020);
    }
}

// Value labels keep their text and background colors, on screen and in their palettes.
void tst_Theme::givenColorsStay()
{
    QFETCH(bool, darkFirst);
    QFETCH(QString, name);
    QFETCH(TColor, text);
    QFETCH(TColor, background);
    makeWindow(darkFirst);
    auto *l = f->findChild<QLabel *>(name);
    QVERIFY(l);
    QCOMPARE(fromQRgb(l->palette().color(QPalette::WindowText).rgb()), text);
    const QImage img = l->grab().toImage();
    QCOMPARE(fromQRgb(img.pixel(1, 1)), background);
    QCOMPARE(fromQRgb(img.pixel(img.width() - 2, img.height() - 2)), background);
    bool textSeen = false;
    for (int y = 0; y < img.height() && !textSeen; ++y) {
        for (int x = 0; x < img.width() && !textSeen; ++x)
            textSeen = fromQRgb(img.pixel(x, y)) == text;
    }
    QVERIFY(textSeen);
}

void tst_Theme::drawnControlsKeepTheirColors_data()
{
    QTest::addColumn<bool>("darkFirst");
    QTest::newRow("dark at start") << true;
    QTest::newRow("switched to dark") << false;
}

// The controls that paint their own colors: meters, sliders, spinners, the range buttons' shape
// and text, the log's black page.
void tst_Theme::drawnControlsKeepTheirColors()
{
    QFETCH(bool, darkFirst);
    makeWindow(darkFirst);
    for (TvrLineMeter *m : {f->vrScalePower, f->vrScaleSPL_1m, f->vrScaleSPL_Xm}) {
        const QImage shot = m->grab().toImage();
        QCOMPARE(fromQRgb(shot.pixel(1, 1)), clBlack);
        QCOMPARE(shot.convertToFormat(QImage::Format_RGB32),
                 m->image().convertToFormat(QImage::Format_RGB32));
    }
    for (TrackBar *t : {f->tbElecPower, f->tbSpeakerSensitvity, f->tbDistance})
        QCOMPARE(fromQRgb(t->grab().toImage().pixel(1, 1)), t->backgroundColor());
    for (SpinnerPair *s : {f->VrSpinner1, f->VrSpinner2, f->VrSpinner3})
        QCOMPARE(fromQRgb(s->grab().toImage().pixel(0, 0)), clBlack);
    QCOMPARE(fromQRgb(f->Shape1->grab().toImage().pixel(2, 2)), clBlack);
    for (QRadioButton *r : {f->rbElecPower100W, f->rbElecPower1000W})
        QCOMPARE(fromQRgb(r->palette().color(QPalette::WindowText).rgb()), clSilver);
    QCOMPARE(fromQRgb(f->reLog->palette().color(QPalette::Base).rgb()), clBlack);
    const QImage log = f->reLog->viewport()->grab().toImage();
    QCOMPARE(fromQRgb(log.pixel(log.width() - 3, log.height() - 3)), clBlack);
}

void tst_Theme::rangeButtonDotStandsOut_data()
{
    QTest::addColumn<int>("theme"); // 0 light, 1 dark at start, 2 switched to dark
    QTest::newRow("light") << 0;
    QTest::newRow("dark at start") << 1;
    QTest::newRow("switched to dark") << 2;
}

// The checked range button's dot against the indicator's own background, as the unchecked button
// shows it at the same place: at least 3 : 1. The captions keep their silver.
void tst_Theme::rangeButtonDotStandsOut()
{
    QFETCH(int, theme);
    if (theme == 0) {
        f = std::make_unique<TForm1>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    } else {
        makeWindow(theme == 1);
    }
    QRadioButton *on = f->rbElecPower100W;
    QRadioButton *off = f->rbElecPower1000W;
    QVERIFY(on->isChecked() && !off->isChecked());
    QStyleOptionButton option;
    option.initFrom(on);
    const QPoint centre =
        on->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, on).center();
    const QColor dot = on->grab().toImage().pixelColor(centre);
    const QColor background = off->grab().toImage().pixelColor(centre);
    const double ratio = contrast(dot, background);
    QVERIFY2(ratio >= 3.0,
             qPrintable(QStringLiteral("%1 on %2: %3 : 1")
                            .arg(dot.name(), background.name())
                            .arg(ratio, 0, 'f', 2)));
    for (QRadioButton *r : {on, off}) {
        QCOMPARE(fromQRgb(r->palette().color(QPalette::WindowText).rgb()), clSilver);
        QCOMPARE(fromQRgb(r->palette().color(QPalette::ButtonText).rgb()), clSilver);
    }
}

void tst_Theme::rangeButtonIndicatorContrast_data()
{
    QTest::addColumn<int>("theme"); // 0 light, 1 dark at start, 2 switched to dark
    QTest::newRow("light") << 0;
    QTest::newRow("dark at start") << 1;
    QTest::newRow("switched to dark") << 2;
}

// The range buttons as painted over their black backdrop: the ring of either button, at its
// strongest pixel, against the backdrop, and the checked button's dot against the indicator's
// inside (the unchecked button's centre), each at least 4.5 : 1.
void tst_Theme::rangeButtonIndicatorContrast()
{
    QFETCH(int, theme);
    if (theme == 0) {
        f = std::make_unique<TForm1>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    } else {
        makeWindow(theme == 1);
    }
    const QRect shapeArea = f->Shape1->geometry();
    const QImage shot = f->centralWidget()->grab(shapeArea).toImage();
    // Layout pixels to the picture's, which are finer at a scale factor.
    const QTransform toShot =
        QTransform::fromScale(shot.devicePixelRatio(), shot.devicePixelRatio());
    const QColor backdrop = shot.pixelColor(1, 1);
    QCOMPARE(fromQRgb(backdrop.rgb()), clBlack);
    const auto ratioText = [](const QString &what, QColor a, QColor b) {
        return QStringLiteral("%1: %2 on %3, %4 : 1")
            .arg(what, a.name(), b.name())
            .arg(contrast(a, b), 0, 'f', 2);
    };

    QRadioButton *on = f->rbElecPower100W;
    QRadioButton *off = f->rbElecPower1000W;
    QVERIFY(on->isChecked() && !off->isChecked());
    const auto indicator = [&](QRadioButton *r) {
        QStyleOptionButton option;
        option.initFrom(r);
        const QRect box = r->style()
                              ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, r)
                              .translated(r->geometry().topLeft() - shapeArea.topLeft());
        return toShot.mapRect(QRectF(box));
    };
    const QColor inside = shot.pixelColor(indicator(off).center().toPoint());
    const QColor dot = shot.pixelColor(indicator(on).center().toPoint());
    QVERIFY2(contrast(dot, inside) >= 4.5,
             qPrintable(ratioText(QStringLiteral("dot"), dot, inside)));

    for (QRadioButton *r : {on, off}) {
        const QRectF box = indicator(r);
        QVERIFY(QRectF(QPointF(), shot.size()).contains(box));
        // The ring: the pixels in the outer two layout pixels of the indicator's radius.
        const QPointF c = box.center();
        const double radius = std::min(box.width(), box.height()) / 2;
        const double band = 2.5 * shot.devicePixelRatio();
        QColor ring = backdrop;
        for (int y = int(box.top()); y < int(std::ceil(box.bottom())); ++y) {
            for (int x = int(box.left()); x < int(std::ceil(box.right())); ++x) {
                const double d = std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y());
                const QColor px = shot.pixelColor(x, y);
                if (d >= radius - band && d <= radius
                    && contrast(px, backdrop) > contrast(ring, backdrop))
                    ring = px;
            }
        }
        const QString what = r->objectName() + QStringLiteral(" ring");
        QVERIFY2(contrast(ring, backdrop) >= 4.5, qPrintable(ratioText(what, ring, backdrop)));
    }
}

QTEST_MAIN(tst_Theme)
#include "tst_theme.moc"
