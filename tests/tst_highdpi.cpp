#include "app/frmMain.h"
#include "core/Colors.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"
#include "widgets/TrackBar.h"
#include "widgets/TrackBarRules.h"

#include "LabelFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <memory>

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
    for (const char *scale : {"1", "1.25", "1.5", "1.75", "2", "3"}) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("QT_SCALE_FACTOR", scale, 1);
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed;
}

#include "tst_highdpi.moc"
