#include "benchutil.h"
#include "core/Fonts.h"
#include "meter/vrLineMeter.h"

#include <QApplication>

using namespace wtd;

namespace {

class BenchMeter : public TvrLineMeter
{
public:
    using TvrLineMeter::Paint;
    using TvrLineMeter::TvrLineMeter;
};

// The main window's "dB SPL / 1 m" meter as its stored layout sets it up, values at 100.
void setUpLevelMeter(TvrLineMeter &m)
{
    m.beginLoad();
    m.setGeometry(0, 0, 146, 425);
    m.setCaption(QStringLiteral("dB SPL / 1 m"));
    m.setShowCaption(true);
    m.setColor(clBlack);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    m.setFont(font);
    m.setFontColor(clAqua);
    TvrLineMeterScale *s = m.Scale();
    s->setColor(clGreen);
    s->setFormatText(QStringLiteral("%s dB"));
    s->setMin(40);
    s->setMax(130);
    s->setPosition(voBefore);
    s->setOffset(32);
    s->setStep(10);
    s->setSmallStep(2.5);
    s->setHeightMax(14);
    s->setHeightMin(8);
    m.Region1()->setColor(clLime);
    m.Region1()->setToValue(100);
    m.Region2()->setColor(clBlack);
    m.Region2()->setFromValue(100);
    m.Region2()->setToValue(130);
    m.Region3()->setColor(clRed);
    m.Region3()->setFromValue(130);
    m.Region3()->setToValue(150);
    m.Region3()->setVisible(false);
    m.SetPoint()->setValue(80);
    m.SetPoint()->setShape(voTriangle);
    m.SetPoint()->setColor(clLime);
    m.SetPoint()->setVisible(false);
    m.PeakMin()->setValue(40);
    m.PeakMin()->setShape(voLine);
    m.PeakMin()->setColor(clLime);
    m.PeakMin()->setVisible(false);
    m.PeakMax()->setValue(100);
    m.PeakMax()->setShape(voLine);
    m.PeakMax()->setColor(clAqua);
    m.Value()->setValue(100);
    m.Value()->setShape(voLine);
    m.Value()->setColor(clYellow);
    m.endLoad();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFonts();

    QWidget window;
    window.resize(200, 500);
    auto *meter = new BenchMeter(&window);
    setUpLevelMeter(*meter);

    // Hidden: Paint alone, the copy to the screen finds no surface.
    const double paintOnly = bench::medianMicros([&](int) { meter->Paint(); });
    bench::report("Paint, 146 x 425 dB meter", paintOnly, 40);

    // The most step labels drawn one by one (kMaxStepLabelsDrawn) on a 100-pixel bar: a repaint,
    // the labels' texts cached, and the first paint of a scale, every text rendered.
    auto *dense = new BenchMeter(&window);
    setUpLevelMeter(*dense);
    dense->setGeometry(0, 0, 146, 164);
    dense->Scale()->setDecimals(2);
    const double denseStep = 90.0 / (kMaxStepLabelsDrawn + 1);
    dense->Scale()->setStep(denseStep);
    const double denseRepaint = bench::medianMicros([&](int) { dense->Paint(); }, 200, 20);
    bench::report("Paint, 250 step labels on 100 px", denseRepaint, 1000);
    int round = 0;
    const double denseFirst = bench::medianMicros(
        [&](int) {
            // A new Min shifts every label's text: nothing is cached.
            dense->Scale()->setMin(++round % 2 ? 40.05 : 40);
            dense->Paint();
        },
        40, 4);
    bench::report("Paint, 250 new step labels on 100 px", denseFirst, 16000);

    window.show();
    QCoreApplication::processEvents();
    const double shown = bench::medianMicros([&](int) { meter->Paint(); });
    bench::report("Paint + copy to screen, shown", shown, 40);
    return 0;
}
