#include "app/frmMain.h"
#include "core/Colors.h"
#include "core/Fonts.h"
#include "core/PaintCache.h"
#include "meter/vrLineMeter.h"
#include "widgets/TrackBar.h"
#include "widgets/TrackBarRules.h"

#include "LabelFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace wtd;

// The main window at a scale factor (QT_SCALE_FACTOR, set by main() before the application exists):
// twice the size at 2 with the meters and sliders sharp, legible and in place at 1.5.
class tst_HighDpi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowScales();
    void metersScalePixelByPixel_data();
    void metersScalePixelByPixel();
    void meterPixelsFromTheLayoutRules_data();
    void meterPixelsFromTheLayoutRules();
    void meterRepaintsAsAFreshPaint();
    void meterFollowsItsScreen();
    void sliderTicksStaySharp_data();
    void sliderTicksStaySharp();
    void textsFitTheirBoxes();

private:
    qreal m_scale = 1;
    std::unique_ptr<TForm1> f;
};

void tst_HighDpi::initTestCase()
{
    registerFonts();
    m_scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    qInfo("scale factor %g", m_scale);
}

void tst_HighDpi::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    f = std::make_unique<TForm1>();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
}

void tst_HighDpi::cleanup()
{
    f.reset();
}

void tst_HighDpi::windowScales()
{
    QCOMPARE(f->devicePixelRatio(), m_scale);
    QCOMPARE(f->windowHandle()->devicePixelRatio(), m_scale);
    // The layout stays in logical pixels; the window covers scale times as many device pixels.
    QCOMPARE(f->centralWidget()->size(), QSize(818, 642));
    const QImage shot = f->grab().toImage();
    QCOMPARE(shot.size(), (QSizeF(f->size()) * m_scale).toSize());
    const QImage client = f->centralWidget()->grab().toImage();
    QCOMPARE(client.size(), (QSizeF(818, 642) * m_scale).toSize());
}

void tst_HighDpi::metersScalePixelByPixel_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("power") << "vrScalePower";
    QTest::newRow("level at 1 m") << "vrScaleSPL_1m";
    QTest::newRow("level at the distance") << "vrScaleSPL_Xm";
}

// The meter paints an image of its device pixels, and the screen shows exactly that image: no
// pixel stretched or blended on the way.
void tst_HighDpi::metersScalePixelByPixel()
{
    QFETCH(QString, name);
    auto *m = f->findChild<TvrLineMeter *>(name);
    QVERIFY(m);
    const QImage &image = m->image();
    QCOMPARE(image.size(), (QSizeF(m->size()) * m_scale).toSize());
    const QImage shot = m->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), image.size());
    int mismatches = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF))
                ++mismatches;
        }
    }
    QCOMPARE(mismatches, 0);
}

namespace {

class TestMeter : public TvrLineMeter
{
public:
    using TvrLineMeter::Paint;
    using TvrLineMeter::TvrLineMeter;
    using TvrLineMeter::ValueToPixel;
};

// Device pixels of the layout span [from, to) at ratio r: round(r from) … round(r to) − 1.
struct Span
{
    int from, to;
};
Span deviceSpan(qreal r, int from, int to)
{
    return {int(std::lround(r * from)), int(std::lround(r * to))};
}

// A vertical meter of 90 x 301 with two touching bands, a line marker and ticks every 5 of 0 to
// 100.
void setUpMeter(TestMeter &m, TVrPosition position)
{
    const int W = 90, H = 301, offset = 20, hmax = 14, hmin = 8;
    m.beginLoad();
    m.setGeometry(0, 0, W, H);
    m.setColor(clBlack);
    TvrLineMeterScale *s = m.Scale();
    s->setColor(clGreen);
    s->setMin(0);
    s->setMax(100);
    s->setStep(10);
    s->setSmallStep(5);
    s->setOffset(offset);
    s->setHeightMax(hmax);
    s->setHeightMin(hmin);
    s->setPosition(position);
    m.setShowRegions(true);
    m.Region1()->setColor(clRed);
    m.Region1()->setFromValue(0);
    m.Region1()->setToValue(41);
    m.Region2()->setColor(clBlue);
    m.Region2()->setFromValue(41);
    m.Region2()->setToValue(100);
    m.Region3()->setVisible(false);
    for (TVrLiniarIndicator *i : {m.SetPoint(), m.PeakMin(), m.PeakMax()})
        i->setVisible(false);
    m.Value()->setValue(73);
    m.Value()->setShape(voLine);
    m.Value()->setColor(clAqua);
    m.endLoad();
}

} // namespace

void tst_HighDpi::meterPixelsFromTheLayoutRules_data()
{
    QTest::addColumn<TVrPosition>("position");
    QTest::newRow("scale before the axis") << voBefore;
    QTest::newRow("scale after the axis") << voAfter;
}

// A vertical meter with two touching bands, a line marker and ticks, checked column by column
// against what its layout rules give at scale 1, each place scaled: a band edge or tick at layout
// row y starts on device row round(r y), and a line is round(r) rows thick.
void tst_HighDpi::meterPixelsFromTheLayoutRules()
{
    QFETCH(TVrPosition, position);
    QWidget window;
    auto *m = new TestMeter(&window);
    setUpMeter(*m, position);
    m->Paint();
    const int W = 90, H = 301, hmin = 8;

    const qreal r = m->devicePixelRatio();
    QCOMPARE(r, m_scale);
    const int line = std::max(1, int(std::lround(r)));
    const QImage &img = m->image();
    QCOMPARE(img.size(), QSize(int(std::lround(r * W)), int(std::lround(r * H))));

    // The layout rules: the axis in the middle, rows counted from the bottom (Min) up.
    const int axis = W / 2;
    const bool after = position == voAfter;
    const auto rowOf = [&](double v) { return H - m->ValueToPixel(v); };
    // A column inside the bar (crossed by every tick), and one that only the big ticks reach.
    const int barColumn = after ? axis - hmin / 2 : axis + hmin / 2;
    const int bigTickColumn = after ? axis - hmin - 2 : axis + hmin + 2;

    // Each column as the paint steps build it: bands, then ticks, then the marker.
    const auto expectedColumn = [&](bool inBar) {
        QList<QRgb> column(img.height(), toQRgb(clBlack));
        const auto paint = [&](Span span, TColor c) {
            for (int y = std::max(span.from, 0); y < std::min(span.to, int(column.size())); ++y)
                column[y] = toQRgb(c);
        };
        if (inBar) {
            // A band from value a up to b covers layout rows rowOf(b) + 1 … rowOf(a).
            paint(deviceSpan(r, rowOf(41) + 1, rowOf(0) + 1), clRed);
            paint(deviceSpan(r, rowOf(100) + 1, rowOf(41) + 1), clBlue);
        }
        const double step = inBar ? 5 : 10;
        for (double v = 0; v <= 100; v += step) {
            const int y = rowOf(v);
            paint({int(std::lround(r * y)), int(std::lround(r * y)) + line}, clGreen);
        }
        if (inBar) {
            const int y = rowOf(73);
            paint({int(std::lround(r * y)), int(std::lround(r * y)) + line}, clAqua);
        }
        return column;
    };
    for (const auto &[layoutColumn, inBar] :
         {std::pair(barColumn, true), std::pair(bigTickColumn, false)}) {
        const int x = int(std::lround(r * layoutColumn));
        const QList<QRgb> expected = expectedColumn(inBar);
        for (int y = 0; y < img.height(); ++y) {
            if ((img.pixel(x, y) & 0xFFFFFF) != (expected[y] & 0xFFFFFF))
                QFAIL(qPrintable(QStringLiteral("column %1 (layout %2), row %3: %4, expected %5")
                                     .arg(x)
                                     .arg(layoutColumn)
                                     .arg(y)
                                     .arg(img.pixel(x, y) & 0xFFFFFF, 6, 16, QChar(u'0'))
                                     .arg(expected[y] & 0xFFFFFF, 6, 16, QChar(u'0'))));
        }
    }
    // Across the axis: the marker line spans HeightMin to either side of the bar's edge.
    const int markerRow = int(std::lround(r * rowOf(73)));
    const Span marker = deviceSpan(r, axis - hmin, axis + hmin);
    for (int x = 0; x < img.width(); ++x) {
        const bool onMarker = x >= marker.from && x < marker.to;
        QVERIFY2(((img.pixel(x, markerRow) & 0xFFFFFF) == (toQRgb(clAqua) & 0xFFFFFF)) == onMarker,
                 qPrintable(QStringLiteral("column %1").arg(x)));
    }
}

// A meter painted again and again after changes of its bands, markers and caption shows what a
// meter painted once in the final state shows.
void tst_HighDpi::meterRepaintsAsAFreshPaint()
{
    QWidget window;
    auto *changed = new TestMeter(&window);
    auto *fresh = new TestMeter(&window);
    const auto setLevel = [](TestMeter &m, double level, bool antiAlias) {
        m.Value()->setValue(level);
        m.Region1()->setToValue(level);
        m.Region2()->setFromValue(level);
        m.PeakMax()->setVisible(true);
        m.PeakMax()->setShape(voTriangle);
        m.PeakMax()->setColor(clYellow);
        m.PeakMax()->setValue(level + 7);
        m.setAntiAlias(antiAlias);
    };
    setUpMeter(*changed, voAfter);
    changed->Paint();
    for (const double level : {12.0, 99.0, 41.0, 60.0, 3.0}) {
        setLevel(*changed, level, level > 50);
        changed->Paint();
    }
    changed->setFontColor(clYellow); // a caption that shows on the black meter
    changed->setCaption(QStringLiteral("dB"));
    changed->setShowCaption(true);
    changed->Paint();
    // New caption texts alone, longer, taller and shorter, redraw only the caption's rows.
    for (const char *caption : {"dB SPL / 100 m", "Wg / 0.25 m", "x", "dB SPL / 3 m"}) {
        changed->setCaption(QString::fromLatin1(caption));
        changed->Paint();
    }
    setLevel(*changed, 55, true);
    changed->Paint();

    setUpMeter(*fresh, voAfter);
    fresh->setFontColor(clYellow);
    fresh->setCaption(QStringLiteral("dB SPL / 3 m"));
    fresh->setShowCaption(true);
    setLevel(*fresh, 55, true);
    const PaintFromScratch scratch;
    fresh->Paint();
    QCOMPARE(changed->image(), fresh->image());
}

// Moved to a screen of another ratio, the meter paints for that ratio. Runs in the child with two
// screens (see main()).
void tst_HighDpi::meterFollowsItsScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        QSKIP("needs two screens of different ratios");
    QWidget window;
    window.setGeometry(QRect(screens[0]->geometry().topLeft() + QPoint(10, 10), QSize(200, 400)));
    auto *m = new TvrLineMeter(&window);
    m->setGeometry(10, 10, 90, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QScreen *screen : {screens[1], screens[0]}) {
        window.windowHandle()->setScreen(screen);
        window.move(screen->geometry().topLeft() + QPoint(10, 10));
        const qreal r = screen->devicePixelRatio();
        QTRY_COMPARE(m->devicePixelRatio(), r);
        const QSize deviceSize = (QSizeF(m->size()) * r).toSize();
        QTRY_COMPARE(m->image().size(), deviceSize);
        QImage shot = m->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot.setDevicePixelRatio(1);
        QCOMPARE(shot.size(), deviceSize);
        QCOMPARE(shot, m->image().convertToFormat(QImage::Format_RGB32));
    }
}

void tst_HighDpi::sliderTicksStaySharp_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("power") << "tbElecPower";
    QTest::newRow("sensitivity") << "tbSpeakerSensitvity";
    QTest::newRow("distance") << "tbDistance";
}

// The track bar paints at the device resolution: every tick is a run of whole rows of its pure
// color, round(scale) rows thick (at least 1), from its scaled row round(scale y) on.
void tst_HighDpi::sliderTicksStaySharp()
{
    QFETCH(QString, name);
    auto *t = f->findChild<TrackBar *>(name);
    QVERIFY(t);
    const QImage shot = t->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb tick = toQRgb(t->tickMarkColor()) | 0xFF000000;
    const QRgb background = toQRgb(t->backgroundColor()) | 0xFF000000;
    // A column through the middle of the tick marks, clear of the labels.
    const int x = int((t->thumbRect().right() + 3 + t->tickMarkSize() / 2) * m_scale);
    const int n = trackbar::tickCount({t->minimum(), t->maximum(), t->step()});
    const int length = t->trackBottom() - t->trackTop();
    int previousTop = shot.height() + 1; // ticks run upwards, apart from each other
    for (int k = 0; k <= n; ++k) {
        const int y = t->trackBottom() - int(std::lround(double(k) * length / n));
        const int centre = int(std::lround(y * m_scale));
        // The run of tick-colored rows around the scaled row, and nothing else but background.
        int top = centre, bottom = centre;
        while (top > 0 && shot.pixel(x, top - 1) == tick)
            --top;
        while (bottom + 1 < shot.height() && shot.pixel(x, bottom + 1) == tick)
            ++bottom;
        QVERIFY2(shot.pixel(x, centre) == tick, qPrintable(QStringLiteral("tick %1").arg(k)));
        const int thickness = bottom - top + 1;
        QVERIFY2(
            top == centre && thickness == std::max(1L, std::lround(m_scale)),
            qPrintable(QStringLiteral("tick %1 is rows %2 to %3").arg(k).arg(top).arg(bottom)));
        QCOMPARE(shot.pixel(x, top - 1), background);
        QCOMPARE(shot.pixel(x, bottom + 1), background);
        QVERIFY(bottom + 1 < previousTop);
        previousTop = top;
    }
}

// Fixed boxes keep their whole texts, with the widest texts the inputs give.
void tst_HighDpi::textsFitTheirBoxes()
{
    auto check = [this] {
        const QString misfit = labelThatDoesNotFit(f->centralWidget()->findChildren<QLabel *>());
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        for (QRadioButton *r : {f->rbElecPower100W, f->rbElecPower1000W})
            QVERIFY2(r->sizeHint().width() <= r->width(), qPrintable(r->objectName()));
    };
    check();
    f->rbElecPower1000W->setChecked(true);
    f->tbElecPower->setPosition(1000);
    f->tbSpeakerSensitvity->setPosition(110);
    f->tbDistance->setPosition(0.01);
    check();
}

// Runs the tests once per scale factor, each in a child process of its own: the factor is read
// when the application starts.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        QApplication app(argc, argv);
        tst_HighDpi test;
        return QTest::qExec(&test, argc, argv);
    }
    int failed = 0;
    // Last, at scale 1 on two offscreen screens, the second of twice the first's DPI (ratio 2).
    char screens[] = "/tmp/tst_highdpi_screensXXXXXX";
    const int fd = mkstemp(screens);
    const char config[] = R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96,
         "logicalBaseDpi": 96},
        {"name": "two", "x": 1600, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 192,
         "logicalBaseDpi": 96}]})";
    const bool written =
        fd >= 0 && write(fd, config, sizeof config - 1) == ssize_t(sizeof config - 1);
    if (fd >= 0)
        close(fd);
    const std::string twoScreens = std::string("offscreen:configfile=") + screens;
    for (const char *scale : {"1", "1.25", "1.5", "1.75", "2", "3", "two screens"}) {
        const bool two = std::string(scale) == "two screens";
        if (two && !written) {
            ++failed;
            continue;
        }
        const pid_t child = fork();
        if (child == 0) {
            setenv("QT_SCALE_FACTOR", two ? "1" : scale, 1);
            if (two)
                setenv("QT_QPA_PLATFORM", twoScreens.c_str(), 1);
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            ++failed;
    }
    if (fd >= 0)
        unlink(screens);
    return failed;
}

#include "tst_highdpi.moc"
