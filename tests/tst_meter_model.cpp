/*
 * Exercises a line meter and its scale, region and indicator sub-objects through their public
 * setters, checking stored values, change notifications and repaints. The path under test runs
 * from a sub-object's setter to its change notification, and from there to the meter, which
 * adjusts the peaks, checks the value against the scale and paints. Tests that count paints need a
 * meter in an exposed window, while the others work on bare objects. Each test builds its own
 * objects, so they share only the default locale set before the first one runs.
 */
#include "meter/vrLineMeter.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace wtd;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A meter as a stored layout builds it: owned, then shown so that repaint requests paint.
struct ShownMeter
{
    // Declared before the pointer and handed to the meter as its owner. Destroying the window
    // deletes its child widgets, so the raw pointer needs no delete.
    QWidget window;
    TvrLineMeter *meter = nullptr;
    ShownMeter()
    {
        // Large enough for the meter in both directions, 90x230 and 230x90.
        window.resize(300, 500);
        meter = new TvrLineMeter(&window);
        window.show();
        // On failure QVERIFY only returns from this constructor, so the test body still runs, with
        // the failure already recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Drains events left over from showing the window, so that a paint count read afterwards
        // is a steady baseline.
        QCoreApplication::processEvents();
    }
};

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first. A slot ending in
// _data is not a test but fills the table for the slot of the same name, which then runs once per
// row.
class TestMeterModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pins number formatting to the C locale, so results don't vary with the machine's regional
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void enumerationsAreOneByte();
    void baseValuesWithOwner();
    void demonstrationSetupWithoutOwner();
    void scaleWrites_data();
    void scaleWrites();
    void logarithmicRefusals();
    void nonFiniteWritesIgnored();
    void regionAndIndicatorWrites();
    void subObjectUpdateBracket();
    void defaultBitmapPixels();
    void bitmapWrites();
    void peakTracking_data();
    void peakTracking();
    void outOfRangeFiresOnEveryNotification();
    void loadingSkipsTrackingAndRepaint();
    void directionSwapsSides();
    void repaintRules();
    void meterUpdateBracket();
    void colorAndFontColorInvalidate();
};

void TestMeterModel::enumerationsAreOneByte()
{
    // Sizes are checked at compile time, so a wider enumeration stops the build. The comparisons
    // below pin numeric values, which inserting or reordering enumerators would shift.
    static_assert(sizeof(TVrDirection) == 1 && sizeof(TVrPosition) == 1);
    static_assert(sizeof(TvrIndicatorShape) == 1 && sizeof(TVrScaleType) == 1);
    QCOMPARE(int(voHorizontal), 1);
    QCOMPARE(int(voBefore), 1);
    QCOMPARE(int(voTriangle), 2);
    QCOMPARE(int(voLogarithmic), 1);
}

void TestMeterModel::baseValuesWithOwner()
{
    QWidget owner;
    // Passing an owner is what selects the plain base values; the same constructor without one
    // gives the demonstration setup. Max and Min both start at 0 here, so the range is empty until
    // someone sets it.
    auto *m = new TvrLineMeter(&owner);
    QCOMPARE(m->geometry(), QRect(0, 0, 90, 230));
    QCOMPARE(m->color(), clSilver);
    QCOMPARE(m->fontColor(), clBlue);
    QCOMPARE(m->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m->font().pointSize(), 10);
    QVERIFY(!m->isShowCaption());
    QVERIFY(m->isShowRegions());
    QVERIFY(!m->isAntiAlias());
    QVERIFY(!m->isTransparent());
    QCOMPARE(m->direction(), voVertical);

    const TvrLineMeterScale *s = m->Scale();
    QCOMPARE(s->color(), clNavy);
    QCOMPARE(s->decimals(), 0);
    QCOMPARE(s->formatText(), QStringLiteral("%s"));
    QCOMPARE(s->scaleType(), voLinear);
    QCOMPARE(s->max(), 0.0);
    QCOMPARE(s->min(), 0.0);
    QCOMPARE(s->position(), voAfter);
    QCOMPARE(s->offset(), 20);
    QCOMPARE(s->step(), 20.0);
    QCOMPARE(s->smallStep(), 10.0);
    QCOMPARE(s->heightMax(), 14);
    QCOMPARE(s->heightMin(), 8);
    QVERIFY(s->isVisible());

    QCOMPARE(m->Region1()->color(), clYellow);
    QCOMPARE(m->Region2()->color(), clGreen);
    QCOMPARE(m->Region3()->color(), clRed);
    for (const TvrRegion *r : {m->Region1(), m->Region2(), m->Region3()}) {
        QCOMPARE(r->fromValue(), 0.0);
        QCOMPARE(r->toValue(), 0.0);
        QVERIFY(r->isVisible());
    }
    for (const TVrLiniarIndicator *i : {m->SetPoint(), m->PeakMin(), m->PeakMax(), m->Value()}) {
        QCOMPARE(i->value(), 0.0);
        QCOMPARE(i->shape(), voBitmap);
        QCOMPARE(i->color(), clBlue);
        QVERIFY(i->isVisible());
        QCOMPARE(i->bitmap().size(), QSize(6, 9));
    }
}

void TestMeterModel::demonstrationSetupWithoutOwner()
{
    TvrLineMeter m;
    const TvrLineMeterScale *s = m.Scale();
    QCOMPARE(s->max(), 150.0);
    QCOMPARE(s->min(), 50.0);
    QCOMPARE(s->offset(), 20);
    QCOMPARE(s->step(), 20.0);
    QCOMPARE(s->smallStep(), 10.0);
    // A third of the 50 to 150 span, about 33.33. The regions therefore meet without gaps: 50 to
    // 83.33, 83.33 to 116.67 and 116.67 to 150. QCOMPARE compares doubles with a tolerance, so
    // rounding in the sums does no harm.
    const double d = 100.0 / 3;
    QCOMPARE(m.Region1()->fromValue(), 50.0);
    QCOMPARE(m.Region1()->toValue(), 50 + d);
    QCOMPARE(m.Region2()->fromValue(), 50 + d);
    QCOMPARE(m.Region2()->toValue(), 50 + d + d);
    QCOMPARE(m.Region3()->fromValue(), 50 + d + d);
    QCOMPARE(m.Region3()->toValue(), 150.0);
    // The set point holds the bare third, 33.33, without Min added. That lies below the scale's
    // Min of 50, and the indicator is hidden.
    QCOMPARE(m.SetPoint()->value(), d);
    QVERIFY(!m.SetPoint()->isVisible());
    QCOMPARE(m.Value()->value(), 100.0);
    QCOMPARE(m.Value()->shape(), voLine);
    QCOMPARE(m.Value()->color(), clAqua);
    QCOMPARE(m.PeakMin()->value(), 70.0);
    QCOMPARE(m.PeakMin()->shape(), voTriangle);
    QCOMPARE(m.PeakMin()->color(), clRed);
    QCOMPARE(m.PeakMax()->value(), 140.0);
    QCOMPARE(m.PeakMax()->shape(), voTriangle);
    QCOMPARE(m.PeakMax()->color(), clYellow);
}

// Each row writes one scale property twice: the first write notifies once, the repeat not at all.
void TestMeterModel::scaleWrites_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    // A row's value must differ from what a fresh scale holds, or the first write would count as a
    // repeat and notify nobody. Its type must also match the property's for the read-back
    // comparison to hold.
    QTest::newRow("Color") << "Color" << QVariant::fromValue(clRed);
    QTest::newRow("Decimals") << "Decimals" << QVariant(2);
    QTest::newRow("FormatText") << "FormatText" << QVariant(QStringLiteral("%s dB"));
    QTest::newRow("ScaleType") << "ScaleType" << QVariant::fromValue(voLogarithmic);
    QTest::newRow("Max") << "Max" << QVariant(130.0);
    QTest::newRow("Min") << "Min" << QVariant(40.0);
    QTest::newRow("Position") << "Position" << QVariant::fromValue(voBefore);
    QTest::newRow("Offset") << "Offset" << QVariant(32);
    QTest::newRow("Step zero accepted") << "Step" << QVariant(0.0);
    QTest::newRow("Step negative accepted") << "Step" << QVariant(-3.0);
    QTest::newRow("SmallStep") << "SmallStep" << QVariant(2.5);
    QTest::newRow("HeightMax") << "HeightMax" << QVariant(15);
    QTest::newRow("HeightMin") << "HeightMin" << QVariant(5);
    QTest::newRow("Visible") << "Visible" << QVariant(false);
}

void TestMeterModel::scaleWrites()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    TvrLineMeterScale s;
    int notified = 0;
    s.setOnChange([&](TVrPersistent *sender) {
        // A failed QCOMPARE returns only from the lambda. The counter then stays behind, so the
        // count check after the write fails as well.
        QCOMPARE(sender, &s);
        ++notified;
    });
    const QByteArray name = property.toLatin1();
    // Writing by name goes through Qt's property system, which returns false for a name that isn't
    // a declared property. The row thus checks the property's name as well as its setter.
    QVERIFY(s.setProperty(name, value));
    QCOMPARE(notified, 1);
    QCOMPARE(s.property(name), value);
    QVERIFY(s.setProperty(name, value));
    QCOMPARE(notified, 1);
}

void TestMeterModel::logarithmicRefusals()
{
    TvrLineMeterScale s;
    int notified = 0;
    s.setOnChange([&](TVrPersistent *) { ++notified; });
    s.setScaleType(voLogarithmic);
    QCOMPARE(notified, 1);
    // On a logarithmic scale a negative limit is dropped whole: the old 0 stays and no
    // notification goes out, so the count is still 1 after both attempts.
    s.setMax(-5);
    QCOMPARE(s.max(), 0.0);
    s.setMin(-1);
    QCOMPARE(s.min(), 0.0);
    QCOMPARE(notified, 1);
    s.setMax(0); // equal: nothing
    s.setMax(100);
    QCOMPARE(s.max(), 100.0);
    QCOMPARE(notified, 2);

    TvrLineMeterScale t;
    // The same rule from the other side: with Min already at -10, the switch to logarithmic is
    // refused and the scale stays linear. Whichever of the two is written second loses.
    t.setMin(-10);
    t.setScaleType(voLogarithmic);
    QCOMPARE(t.scaleType(), voLinear);
    t.setMin(0); // zero is allowed
    t.setScaleType(voLogarithmic);
    QCOMPARE(t.scaleType(), voLogarithmic);
    // Min may exceed Max.
    t.setMin(500);
    t.setMax(1);
    QCOMPARE(t.min(), 500.0);
    QCOMPARE(t.max(), 1.0);
}

void TestMeterModel::nonFiniteWritesIgnored()
{
    // Without an owner the meter starts from non-zero values such as Max 150, so a bad write that
    // reset a field to 0 would show up too.
    TvrLineMeter m;
    int scaleNotes = 0, regionNotes = 0, indicatorNotes = 0;
    m.Scale()->setOnChange([&](TVrPersistent *) { ++scaleNotes; });
    m.Region1()->setOnChange([&](TVrPersistent *) { ++regionNotes; });
    m.Value()->setOnChange([&](TVrPersistent *) { ++indicatorNotes; });
    // NaN never equals itself, so a setter's check for an unchanged value would not stop it. It
    // needs a finiteness test of its own.
    for (double bad : {NaN, Inf, -Inf}) {
        m.Scale()->setMax(bad);
        m.Scale()->setMin(bad);
        m.Scale()->setStep(bad);
        m.Scale()->setSmallStep(bad);
        m.Region1()->setFromValue(bad);
        m.Region1()->setToValue(bad);
        m.Value()->setValue(bad);
    }
    QCOMPARE(scaleNotes, 0);
    QCOMPARE(regionNotes, 0);
    QCOMPARE(indicatorNotes, 0);
    QCOMPARE(m.Scale()->max(), 150.0);
    QCOMPARE(m.Scale()->min(), 50.0);
    QCOMPARE(m.Scale()->step(), 20.0);
    QCOMPARE(m.Scale()->smallStep(), 10.0);
    QCOMPARE(m.Value()->value(), 100.0);
}

void TestMeterModel::regionAndIndicatorWrites()
{
    TvrRegion r;
    int rn = 0;
    r.setOnChange([&](TVrPersistent *) { ++rn; });
    // Four changing writes give four notifications. The same four repeated below add none, as each
    // setter compares with the stored value first.
    r.setFromValue(120);
    r.setToValue(10); // no ordering enforced
    r.setColor(clLime);
    r.setVisible(false);
    QCOMPARE(rn, 4);
    r.setFromValue(120);
    r.setToValue(10);
    r.setColor(clLime);
    r.setVisible(false);
    QCOMPARE(rn, 4);
    QCOMPARE(r.fromValue(), 120.0);
    QCOMPARE(r.toValue(), 10.0);

    TVrLiniarIndicator i;
    int in = 0;
    i.setOnChange([&](TVrPersistent *) { ++in; });
    i.setValue(3);
    i.setShape(voLine);
    i.setColor(clRed);
    i.setVisible(false);
    QCOMPARE(in, 4);
    i.setValue(3);
    i.setShape(voLine);
    i.setColor(clRed);
    i.setVisible(false);
    QCOMPARE(in, 4);
}

void TestMeterModel::subObjectUpdateBracket()
{
    TvrLineMeterScale s;
    int notified = 0;
    s.setOnChange([&](TVrPersistent *) { ++notified; });
    // Two nested brackets bring the count to 2. Writes inside are stored at once but their
    // notifications are held back: the first EndUpdate lowers the count to 1 silently, the second
    // reaches 0 and sends a single one for both writes.
    s.BeginUpdate();
    s.BeginUpdate();
    s.setMax(10);
    s.setMin(1);
    QCOMPARE(notified, 0);
    QCOMPARE(s.max(), 10.0);
    s.EndUpdate();
    QCOMPARE(notified, 0);
    s.EndUpdate();
    QCOMPARE(notified, 1);
    // An unmatched EndUpdate keeps the count at zero and notifies.
    s.EndUpdate();
    QCOMPARE(s.updateCount(), 0);
    QCOMPARE(notified, 2);
}

void TestMeterModel::defaultBitmapPixels()
{
    const QImage bmp = TVrLiniarIndicator::defaultBitmap();
    QCOMPARE(bmp.size(), QSize(6, 9));
    const QRgb olive = qRgb(128, 128, 0), blue = qRgb(0, 0, 255);
    // Blue pixels per row, counted from x = 1. Row 4 is blue from x = 1 to 4 and rows 0 and 8 not
    // at all, which draws a triangle pointing right. Columns 0 and 5 stay olive throughout.
    const int runs[9] = {0, 1, 2, 3, 4, 3, 2, 1, 0};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inRun = x >= 1 && x < 1 + runs[y];
            // The mask drops the alpha byte, so only red, green and blue are compared.
            QCOMPARE(bmp.pixel(x, y) & 0xFFFFFF, (inRun ? blue : olive) & 0xFFFFFF);
        }
    }
    TVrLiniarIndicator i;
    QCOMPARE(i.transparentColor(), tcolorFromRgb(128, 128, 0));
}

void TestMeterModel::bitmapWrites()
{
    TVrLiniarIndicator i;
    int in = 0;
    i.setOnChange([&](TVrPersistent *) { ++in; });
    QImage own(4, 3, QImage::Format_RGB32);
    own.fill(qRgb(1, 2, 3));
    // Only the bottom-left pixel differs from the fill, so the check below proves that the
    // transparent colour is taken from that corner and not from another.
    own.setPixel(0, 2, qRgb(9, 9, 9));
    i.setBitmap(own);
    QCOMPARE(in, 1);
    QCOMPARE(i.bitmap().size(), QSize(4, 3));
    QCOMPARE(i.transparentColor(), tcolorFromRgb(9, 9, 9));
    i.setBitmap(own); // no comparison: notifies again
    QCOMPARE(in, 2);
    // A null image brings back the default 6x9 bitmap instead of leaving the indicator without
    // one.
    i.setBitmap(QImage());
    QCOMPARE(in, 3);
    QCOMPARE(i.bitmap().size(), QSize(6, 9));

    QImage mono(8, 2, QImage::Format_Mono);
    // In a one-bit image, fill(1) stores colour table index 1, which is white by default in Qt.
    // The result must be that looked-up colour, not the raw index.
    mono.fill(1);
    QCOMPARE(MeterCanvas::transparentColorOf(mono), clWhite);
}

void TestMeterModel::peakTracking_data()
{
    QTest::addColumn<int>("which"); // 0 Value, 1 SetPoint, 2 PeakMax, 3 PeakMin
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("peakMin");
    QTest::addColumn<double>("peakMax");
    // Start: Value 100, PeakMin 70, PeakMax 140.
    QTest::newRow("value above PeakMax") << 0 << 150.0 << 150.0 << 70.0 << 150.0;
    // Rows expect PeakMin <= Value <= PeakMax after each write. Here 60 is under the old PeakMin
    // of 70, so PeakMin follows down to 60 and PeakMax is left alone.
    QTest::newRow("value below PeakMin") << 0 << 60.0 << 60.0 << 60.0 << 140.0;
    QTest::newRow("value inside") << 0 << 90.0 << 90.0 << 70.0 << 140.0;
    // Writing a peak past the value clamps it to the value: 50 written to PeakMax comes back as
    // 100. This makes such a write a way to reset the peak.
    QTest::newRow("PeakMax reset below value") << 2 << 50.0 << 100.0 << 70.0 << 100.0;
    QTest::newRow("PeakMin reset above value") << 3 << 120.0 << 100.0 << 100.0 << 140.0;
    QTest::newRow("PeakMax reset above value") << 2 << 145.0 << 100.0 << 70.0 << 145.0;
}

void TestMeterModel::peakTracking()
{
    QFETCH(int, which);
    QFETCH(double, written);
    QFETCH(double, value);
    QFETCH(double, peakMin);
    QFETCH(double, peakMax);
    TvrLineMeter m;
    // The order must match the indices listed for the "which" column.
    TVrLiniarIndicator *targets[] = {m.Value(), m.SetPoint(), m.PeakMax(), m.PeakMin()};
    targets[which]->setValue(written);
    QCOMPARE(m.Value()->value(), value);
    QCOMPARE(m.PeakMin()->value(), peakMin);
    QCOMPARE(m.PeakMax()->value(), peakMax);
}

void TestMeterModel::outOfRangeFiresOnEveryNotification()
{
    QWidget owner;
    auto *m = new TvrLineMeter(&owner);
    // The limits and PeakMax are set before the callback is installed, so the notifications they
    // cause are not counted.
    m->Scale()->setMax(130);
    m->Scale()->setMin(40);
    m->PeakMax()->setValue(100);
    int fired = 0;
    TvrLineMeter *sender = nullptr;
    m->setOnOutofRange([&](TvrLineMeter *s) {
        ++fired;
        sender = s;
    });
    m->PeakMin()->setValue(40); // Value is 0: below Min
    QCOMPARE(fired, 1);
    m->Value()->setValue(150);
    QCOMPARE(fired, 2);
    QCOMPARE(sender, m);
    // The peak was raised from 100 to 150 along with the value, yet the callback ran just once for
    // that write.
    QCOMPARE(m->PeakMax()->value(), 150.0);
    m->SetPoint()->setValue(80); // any indicator re-checks the Value indicator
    QCOMPARE(fired, 3);
    m->Value()->setValue(130); // at Max: inside
    QCOMPARE(fired, 3);
    m->Value()->setValue(40); // at Min: inside
    QCOMPARE(fired, 3);
    // Both limits count as inside, so the callback fires only strictly beyond them: 40 is silent,
    // 39.999 is not.
    m->Value()->setValue(39.999);
    QCOMPARE(fired, 4);
    // Clearing the callback must be enough to silence it: 1000 is far above Max, yet the count
    // stays at 4.
    m->setOnOutofRange(nullptr);
    m->Value()->setValue(1000);
    QCOMPARE(fired, 4);
}

void TestMeterModel::loadingSkipsTrackingAndRepaint()
{
    ShownMeter f;
    TvrLineMeter *m = f.meter;
    const int painted = m->paintCount();
    int fired = 0;
    m->setOnOutofRange([&](TvrLineMeter *) { ++fired; });
    // Between beginLoad and endLoad, writes are stored without side effects, so properties can
    // arrive in any order without disturbing each other. Outside loading, the value of 150 would
    // raise PeakMax and report out of range against a Max of 0.
    m->beginLoad();
    QVERIFY(m->isLoading());
    m->Value()->setValue(150);
    m->Scale()->setMax(130);
    m->setDirection(voHorizontal);
    // The direction changed but the sides were not swapped. Otherwise a size stored for a
    // horizontal meter would be turned around while being loaded.
    QCOMPARE(m->size(), QSize(90, 230));
    QCOMPARE(m->PeakMax()->value(), 0.0);
    QCOMPARE(fired, 0);
    QCOMPARE(m->paintCount(), painted);
    m->endLoad();
    QVERIFY(!m->isLoading());
}

void TestMeterModel::directionSwapsSides()
{
    TvrLineMeter m;
    QCOMPARE(m.size(), QSize(90, 230));
    m.setDirection(voHorizontal);
    QCOMPARE(m.size(), QSize(230, 90));
    QCOMPARE(m.direction(), voHorizontal);
    // A repeat must do nothing. Since the setter swaps width and height, running it again would
    // turn 230x90 back into 90x230.
    m.setDirection(voHorizontal);
    QCOMPARE(m.size(), QSize(230, 90));
    m.setDirection(voVertical);
    QCOMPARE(m.size(), QSize(90, 230));
}

void TestMeterModel::repaintRules()
{
    ShownMeter f;
    TvrLineMeter *m = f.meter;
    QVERIFY(m->paintCount() >= 1); // the first show paints
    int n = m->paintCount();

    m->setShowCaption(true);
    // Counts are read with no event processing in between, so these writes must paint before the
    // setter returns. Each ++n expects exactly one more paint, while a plain n expects none.
    QCOMPARE(m->paintCount(), ++n);
    m->setShowCaption(true);
    QCOMPARE(m->paintCount(), n);
    m->setAntiAlias(true);
    QCOMPARE(m->paintCount(), ++n);
    m->setShowRegions(false);
    QCOMPARE(m->paintCount(), ++n);
    m->setTransparent(true);
    QCOMPARE(m->paintCount(), ++n);
    m->setTransparent(false);
    QCOMPARE(m->paintCount(), ++n);
    m->Scale()->setStep(5);
    QCOMPARE(m->paintCount(), ++n);
    m->Region2()->setToValue(7);
    QCOMPARE(m->paintCount(), ++n);
    m->PeakMin()->setColor(clLime);
    QCOMPARE(m->paintCount(), ++n);
    // Counts as a change even though the indicator already shows the default bitmap, because
    // bitmaps are not compared.
    m->Value()->setBitmap(QImage());
    QCOMPARE(m->paintCount(), ++n);
    // Raising PeakMax along with the value is no notification of its own: one paint.
    m->Value()->setValue(500);
    QCOMPARE(m->PeakMax()->value(), 500.0);
    QCOMPARE(m->paintCount(), ++n);
    m->setDirection(voHorizontal);
    // The swap also resizes the widget, which may bring paints of its own. The check therefore
    // asks only for an increase, and n is read afresh afterwards.
    QVERIFY(m->paintCount() > n);
    n = m->paintCount();

    // Caption alone does not repaint; the next repaint shows it.
    m->setCaption(QStringLiteral("dB"));
    QCOMPARE(m->paintCount(), n);
    m->Scale()->setStep(6);
    QCOMPARE(m->paintCount(), ++n);

    // A hidden meter does not paint.
    m->hide();
    m->Scale()->setStep(7);
    QCOMPARE(m->paintCount(), n);
}

void TestMeterModel::meterUpdateBracket()
{
    ShownMeter f;
    TvrLineMeter *m = f.meter;
    const int n = m->paintCount();
    // The meter's own bracket also holds back repaints caused by its sub-objects: three writes,
    // then one paint at the closing EndUpdate.
    m->BeginUpdate();
    m->Scale()->setMax(130);
    m->Scale()->setMin(40);
    m->Value()->setValue(90);
    QCOMPARE(m->paintCount(), n);
    m->EndUpdate();
    QCOMPARE(m->paintCount(), n + 1);
}

void TestMeterModel::colorAndFontColorInvalidate()
{
    ShownMeter f;
    TvrLineMeter *m = f.meter;
    int n = m->paintCount();
    m->setColor(clBlack);
    // Colour and font changes only schedule a paint, unlike the setters that paint at once. The
    // paint arrives when events are processed, which QTRY_VERIFY does while it waits.
    QCOMPARE(m->paintCount(), n); // not at once
    QTRY_VERIFY(m->paintCount() > n);
    // The corner pixel shows the background, which proves that the new colour was really painted
    // and not merely that a paint took place.
    QCOMPARE(m->image().pixel(0, 0), toQRgb(clBlack));
    n = m->paintCount();
    m->setFontColor(clLime);
    QCOMPARE(m->paintCount(), n);
    QTRY_VERIFY(m->paintCount() > n);
    n = m->paintCount();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    m->setFont(font);
    QTRY_VERIFY(m->paintCount() > n);
}

// Supplies main() with an application object and runs the slots. The .moc include that follows is
// needed because a Q_OBJECT class is declared in a source file; without it the build fails at
// linking.
QTEST_MAIN(TestMeterModel)
#include "tst_meter_model.moc"
