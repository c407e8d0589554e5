/*
 * Checks the drawing canvas, the value and label arithmetic and the line meter by painting into
 * images and comparing pixels with positions worked out by hand. Free helpers put a meter into a
 * known state and pick out tick or text pixels by colour alone, so the colours the tests choose
 * must stay distinct. A typical test sets up a meter, changes a few properties, calls Paint and
 * then reads image(). The vertical numbers rest on one relation: row = height - pixel, with Max at
 * the top. Slots ending in _data supply the rows that Qt Test feeds one by one to the slot of the
 * same name.
 */
#include "core/Fonts.h"
#include "core/PaintCache.h"
#include "meter/vrLineMeter.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <functional>

using namespace wtd;

namespace {

// Reaches the paint steps of the meter.
class TestMeter : public TvrLineMeter
{
public:
    using TvrLineMeter::CalcMeterRect;
    using TvrLineMeter::FormatScaleValue;
    using TvrLineMeter::Paint;
    using TvrLineMeter::TvrLineMeter;
    using TvrLineMeter::ValueToPixel;
    // Exposes the canvas pointer so that decibelMeter can look at its state once a paint is over.
    MeterCanvas *destCanvas() const { return DestCanvas; }
};

// White has all three channels above zero, which isText needs to recognise it.
constexpr TColor textColor = clWhite;

// Anti-aliased white on black gives greys with all three channels above zero, while pure red,
// green, blue, yellow or aqua have a channel at zero and are rejected. This holds only on a
// background that itself has a zero channel: on the (10, 20, 30) window of the transparency test
// the background would count as text.
bool isText(QRgb p)
{
    return qRed(p) > 0 && qBlue(p) > 0 && qGreen(p) > 0 && p != toQRgb(clSilver);
}

// The match is exact, so a blended green or clLime is not a tick. The meter under test must
// therefore have its scale colour set to clGreen, as the set-up helpers do.
bool isTick(QRgb p)
{
    return p == toQRgb(clGreen);
}

// The main window's level meter on black, with white text and every band and marker hidden, so
// that what is left is the scale.
void setUpScale(TestMeter &m, int w, int h, TVrPosition position)
{
    // The writes up to endLoad() are made in loading state, in which a later change of direction,
    // for example, would not swap width and height.
    m.beginLoad();
    m.setGeometry(0, 0, w, h);
    m.setColor(clBlack);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, unlike one in points, does not depend on the screen's resolution, so the
    // label positions hold on any machine.
    font.setPixelSize(13);
    m.setFont(font);
    m.setFontColor(textColor);
    TvrLineMeterScale *s = m.Scale();
    s->setColor(clGreen);
    // With these limits and the offset of 32 below, a meter 425 high has Min at pixel 32 and Max
    // at pixel 393, that is rows 393 and 32. One big step of 10 is about 40.1 pixels.
    s->setMin(40);
    s->setMax(130);
    s->setPosition(position);
    s->setOffset(32);
    s->setStep(10);
    s->setSmallStep(2.5);
    m.setShowRegions(false);
    // Tests that need a marker switch it on again themselves and give it shape, colour and value.
    for (TVrLiniarIndicator *i : {m.SetPoint(), m.PeakMin(), m.PeakMax(), m.Value()})
        i->setVisible(false);
    m.endLoad();
}

// Rows (vertical meter) in which column x holds a tick pixel.
QList<int> tickRows(const QImage &img, int x)
{
    // Rows are collected from top to bottom, so first() is the tick nearest Max and last() the one
    // nearest Min. Callers rely on that order when they compare whole lists.
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y)
        if (isTick(img.pixel(x, y)))
            rows << y;
    return rows;
}

// Returns the smallest rectangle around the text pixels within area. Uniting with a null QRect
// yields the other operand, so the first hit starts the box and an area without text gives an
// empty one. The area must lie inside the image, because pixel() is read without a bounds check
// here.
QRect textBox(const QImage &img, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isText(img.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// One property change, made alike on a meter painted before it and on a fresh one.
using MeterChange = std::function<void(TestMeter &)>;

// Every property away from its default, every band and marker shown, so that each change below
// shows: the main window's level meter with one decimal, a caption and a bitmap marker.
void setUpEverything(TestMeter &m)
{
    m.beginLoad();
    // The bar is 301 - 2 × 32 = 237 pixels long, and the position away from (0, 0) makes a
    // background taken from the wrong part of the parent able to show.
    m.setGeometry(20, 30, 146, 301);
    m.setColor(clBlack);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    m.setFont(font);
    m.setFontColor(textColor);
    m.setCaption(QStringLiteral("dB SPL / 3 m"));
    m.setShowCaption(true);
    TvrLineMeterScale *s = m.Scale();
    s->setColor(clGreen);
    s->setMin(40);
    s->setMax(130);
    s->setPosition(voBefore);
    s->setOffset(32);
    s->setStep(10);
    s->setSmallStep(2.5);
    s->setDecimals(1);
    // Four limits make three adjoining bands: 40 to 85, 85 to 110 and 110 to 130. The loop below
    // uses entry i as start and entry i + 1 as end, so this array needs one entry more than there
    // are bands.
    const double bands[] = {40, 85, 110, 130};
    const TColor colors[] = {clYellow, clGreen, clRed};
    TvrRegion *regions[] = {m.Region1(), m.Region2(), m.Region3()};
    for (int i = 0; i < 3; ++i) {
        regions[i]->setFromValue(bands[i]);
        regions[i]->setToValue(bands[i + 1]);
        regions[i]->setColor(colors[i]);
    }
    // The four markers stand at different values and use three different shapes, so a change to
    // one is not hidden under another.
    const struct
    {
        TVrLiniarIndicator *marker;
        double value;
        TvrIndicatorShape shape;
        TColor color;
    } markers[] = {{m.SetPoint(), 120, voLine, clMaroon},
                   {m.PeakMin(), 60, voBitmap, clBlue},
                   {m.PeakMax(), 100, voTriangle, clYellow},
                   {m.Value(), 85, voLine, clAqua}};
    for (const auto &k : markers) {
        k.marker->setValue(k.value);
        k.marker->setShape(k.shape);
        k.marker->setColor(k.color);
        k.marker->setVisible(true);
    }
    m.endLoad();
}

} // namespace

// Makes the function type usable as a test data column. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first addColumn or QFETCH with that type.
Q_DECLARE_METATYPE(MeterChange)

class TestMeterPaint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot once, before the others. Labels are locale dependent, so the default
    // locale is fixed here; a test that changes it has to put the C locale back for those that
    // follow.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        registerFonts();
    }

    void canvasFillRect_data();
    void canvasFillRect();
    void canvasLineExcludesEnd();
    void canvasPolygon();
    void canvasBitmap();
    void canvasTextClipped();
    void canvasAtScale_data();
    void canvasAtScale();
    void canvasTextAtScale();
    void canvasTextOfOtherCanvases_data();
    void canvasTextOfOtherCanvases();

    void mapValue_data();
    void mapValue();
    void tickCount_data();
    void tickCount();
    void formatScaleValue_data();
    void formatScaleValue();

    void decibelMeter();
    void powerMeter();
    void smallTicksStopShort();
    void denseTicks_data();
    void denseTicks();
    void denseStepLabels();
    void everyStepLabelDrawn_data();
    void everyStepLabelDrawn();
    void horizontalMeter();
    void maxEqualsMin();
    void scaleHidden();
    void caption();
    void regions_data();
    void regions();
    void regionOrderAndSwitch();
    void lineIndicator_data();
    void lineIndicator();
    void bitmapIndicator_data();
    void bitmapIndicator();
    void triangleIndicator_data();
    void triangleIndicator();
    void indicatorOrder();
    void transparentBackground();
    void absurdSettings_data();
    void absurdSettings();
    void changedMeterPaintsAsAFreshOne_data();
    void changedMeterPaintsAsAFreshOne();
};

// The right and bottom edges are excluded: columns 2 to 5 cover 2, 3 and 4. With reversed edges
// the edge given second is still the excluded one, so 5 to 2 covers 5, 4 and 3. Equal edges cover
// nothing, whatever the other pair spans.
void TestMeterPaint::canvasFillRect_data()
{
    QTest::addColumn<QRect>("edges"); // left, top, right, bottom as x, y, width, height slots
    QTest::addColumn<QRect>("covered");
    QTest::newRow("plain") << QRect(2, 3, 5, 6) << QRect(QPoint(2, 3), QPoint(4, 5));
    QTest::newRow("reversed") << QRect(5, 6, 2, 3) << QRect(QPoint(3, 4), QPoint(5, 6));
    QTest::newRow("reversed columns") << QRect(5, 3, 2, 6) << QRect(QPoint(3, 3), QPoint(5, 5));
    QTest::newRow("equal") << QRect(4, 4, 4, 9) << QRect();
    QTest::newRow("clipped") << QRect(-5, -5, 2, 2) << QRect(QPoint(0, 0), QPoint(1, 1));
}

void TestMeterPaint::canvasFillRect()
{
    QFETCH(QRect, edges);
    QFETCH(QRect, covered);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(toQRgb(clBlack));
    MeterCanvas c(&img);
    c.setBrushColor(clRed);
    // The QRect slots carry the four edges as given.
    c.fillRect(edges.x(), edges.y(), edges.width(), edges.height());
    // The whole image is compared, so a pixel painted outside the expected area fails as well as a
    // missing one.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            QCOMPARE(img.pixel(x, y), toQRgb(covered.contains(x, y) ? clRed : clBlack));
}

// The start pixel is drawn and the end pixel is not, in whichever direction the line runs: 2 to 6
// covers columns 2 to 5, while 6 to 2 covers columns 6 to 3. A line whose ends coincide draws
// nothing.
void TestMeterPaint::canvasLineExcludesEnd()
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(toQRgb(clBlack));
    MeterCanvas c(&img);
    c.setPenColor(clLime);
    c.line(2, 1, 6, 1);
    c.line(6, 3, 2, 3);
    c.line(8, 2, 8, 6);
    c.line(5, 5, 5, 5);
    QCOMPARE(tickRows(img, 0).size(), 0);
    // The loop stops before column 8, because the vertical line drawn there crosses row 3 and
    // would upset the comparison for that row.
    for (int x = 0; x < 8; ++x) {
        QCOMPARE(img.pixel(x, 1) == toQRgb(clLime), x >= 2 && x <= 5);
        QCOMPARE(img.pixel(x, 3) == toQRgb(clLime), x >= 3 && x <= 6);
    }
    for (int y = 0; y < 10; ++y)
        QCOMPARE(img.pixel(8, y) == toQRgb(clLime), y >= 2 && y <= 5);
    QCOMPARE(img.pixel(5, 5), toQRgb(clBlack));
    // A diagonal covers one pixel per column, start included, end excluded.
    c.line(0, 9, 4, 5);
    for (int x = 0; x < 4; ++x)
        QCOMPARE(img.pixel(x, 9 - x), toQRgb(clLime));
    QCOMPARE(img.pixel(4, 5), toQRgb(clBlack));
    // Lines far outside finish and leave the image alone.
    c.line(-INT_MAX, 2, INT_MAX, 2);
    // The test here is that the call returns in reasonable time: the line is 2^29 rows long and
    // the image has 10 of them.
    c.line(3, -(1 << 28), 3, 1 << 28);
}

// The brush fills the triangle and the pen draws its closed outline on top. Although a single line
// leaves out its end, no corner is missing, since one edge's end is the next edge's start.
void TestMeterPaint::canvasPolygon()
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(toQRgb(clBlack));
    MeterCanvas c(&img);
    c.setBrushColor(clRed);
    c.setPenColor(clGreen);
    const QPoint v[3] = {{5, 10}, {15, 5}, {15, 15}};
    c.polygon(v, 3);
    for (const QPoint &p : v)
        QCOMPARE(img.pixel(p), toQRgb(clGreen));
    for (int y = 5; y <= 15; ++y)
        QCOMPARE(img.pixel(15, y), toQRgb(clGreen)); // the base edge
    QCOMPARE(img.pixel(12, 10), toQRgb(clRed));
    QCOMPARE(img.pixel(4, 10), toQRgb(clBlack));
    QCOMPARE(img.pixel(16, 10), toQRgb(clBlack));
    // Inside the bounding rectangle but outside the triangle: at column 6 the sloping edges are
    // only half a pixel away from row 10. A fill of the bounding rectangle would be caught here.
    QCOMPARE(img.pixel(6, 6), toQRgb(clBlack));
}

// Bitmap pixels of the transparent colour leave the background as it was. Mirroring keeps bitmap
// pixel (0, 0) on the given point and lets the picture grow the other way, so with the columns
// mirrored at x = 5 bitmap column 1 lands on x = 4.
void TestMeterPaint::canvasBitmap()
{
    QImage bmp(3, 2, QImage::Format_RGB32);
    // Nearly black rather than black: if the transparent pixels were copied, they would differ
    // from the black background and the comparisons would notice.
    bmp.fill(qRgb(1, 1, 1));
    bmp.setPixel(0, 0, qRgb(255, 0, 0));
    bmp.setPixel(1, 0, qRgb(0, 255, 0));
    const TColor transparent = MeterCanvas::transparentColorOf(bmp); // bottom-left
    QCOMPARE(transparent, tcolorFromRgb(1, 1, 1));
    QImage img(10, 10, QImage::Format_RGB32);
    // Starts from a black image on each call, so that nothing of the previous orientation remains.
    const auto draw = [&](bool mx, bool my) {
        img.fill(toQRgb(clBlack));
        MeterCanvas c(&img);
        c.drawBitmap(5, 5, bmp, transparent, mx, my);
    };
    draw(false, false);
    QCOMPARE(img.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(6, 5), qRgb(0, 255, 0));
    QCOMPARE(img.pixel(7, 5), toQRgb(clBlack));
    QCOMPARE(img.pixel(5, 6), toQRgb(clBlack));
    draw(true, false);
    QCOMPARE(img.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(4, 5), qRgb(0, 255, 0));
    draw(false, true);
    QCOMPARE(img.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(6, 5), qRgb(0, 255, 0));
    QCOMPARE(img.pixel(5, 4), toQRgb(clBlack));
    img.fill(toQRgb(clBlack));
    MeterCanvas c(&img);
    // Bitmap column 0 falls on x = -1 and row 1 on y = 10, both outside, which leaves the green
    // pixel (1, 0) on (0, 9).
    c.drawBitmap(-1, 9, bmp, transparent, false, false); // clipped
    QCOMPARE(img.pixel(0, 9), qRgb(0, 255, 0));
}

// The text is wider than its rectangle, so its ink must run up to the last column inside and not
// beyond. The ampersands are there for dtNoPrefix, with which they are ordinary characters rather
// than marks for an underlined letter.
void TestMeterPaint::canvasTextClipped()
{
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(toQRgb(clBlack));
    MeterCanvas c(&img);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    c.setFont(font, clWhite);
    const QString text = QStringLiteral("W&W&W&W&W");
    // Makes sure of the premise: text that fitted into the 30 columns would not be clipped at all.
    QVERIFY(c.textWidth(text) > 40);
    const int th = c.textHeight(text);
    const QRect rect(10, 5, 30, th); // left 10, top 5, right 40, bottom 5 + th
    c.textRect(rect, text,
               MeterCanvas::dtSingleLine | MeterCanvas::dtBottom | MeterCanvas::dtNoPrefix);
    const QRect box = textBox(img, img.rect());
    QVERIFY(!box.isEmpty());
    QVERIFY2(rect.contains(box), qPrintable(QStringLiteral("ink outside the rectangle")));
    QCOMPARE(box.right(), 39); // clipped at the right edge: the text goes on past it
}

// The first row has both canvases ask for the same rendering, the other two differ in font size or
// in scale alone, so that each of these must separate two renderings.
void TestMeterPaint::canvasTextOfOtherCanvases_data()
{
    QTest::addColumn<int>("pixelsA");
    QTest::addColumn<qreal>("scaleA");
    QTest::addColumn<int>("pixelsB");
    QTest::addColumn<qreal>("scaleB");
    QTest::newRow("same font and scale") << 13 << 1.0 << 13 << 1.0;
    QTest::newRow("other size") << 13 << 1.0 << 21 << 1.0;
    QTest::newRow("other scale") << 13 << 1.0 << 13 << 2.0;
}

// Canvases share rendered strings by font and scale: the text of one canvas is the text it draws
// alone, whatever another canvas drew before it.
void TestMeterPaint::canvasTextOfOtherCanvases()
{
    QFETCH(int, pixelsA);
    QFETCH(qreal, scaleA);
    QFETCH(int, pixelsB);
    QFETCH(qreal, scaleB);
    const QString text = QStringLiteral("130 dB");
    struct Drawn
    {
        QImage image;
        int width;
    };
    // The caller supplies the image because the canvas keeps a pointer to it and lives longer than
    // this call. The image holds 60 x 30 layout units, so at scale 2 it has 120 x 60 pixels, while
    // the text rectangle stays in layout units.
    const auto draw = [&text](MeterCanvas &c, QImage &img, int pixels, qreal scale) {
        img = QImage(int(std::lround(60 * scale)), int(std::lround(30 * scale)),
                     QImage::Format_RGB32);
        img.fill(toQRgb(clBlack));
        c.setImage(&img, scale);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pixels);
        c.setFont(font, clWhite);
        c.textRect(QRect(2, 2, 56, 26), text, MeterCanvas::dtSingleLine | MeterCanvas::dtNoPrefix);
        return Drawn {img, c.textWidth(text)};
    };
    const auto alone = [&draw](int pixels, qreal scale) {
        QImage img;
        MeterCanvas c;
        return draw(c, img, pixels, scale);
    };
    const Drawn expectedA = alone(pixelsA, scaleA), expectedB = alone(pixelsB, scaleB);
    // Two blank images would also compare equal, so the reference must contain ink.
    QVERIFY(!textBox(expectedB.image, expectedB.image.rect()).isEmpty());

    QImage imgA, imgB;
    MeterCanvas a, b;
    // Both canvases stay alive and A draws first, so anything A leaves behind is there when B
    // draws the same string.
    const Drawn drawnA = draw(a, imgA, pixelsA, scaleA);
    const Drawn drawnB = draw(b, imgB, pixelsB, scaleB);
    QCOMPARE(drawnA.width, expectedA.width);
    QCOMPARE(drawnB.width, expectedB.width);
    QCOMPARE(drawnA.image, expectedA.image);
    QCOMPARE(drawnB.image, expectedB.image);
}

// The fractional scales matter most, since there layout units become device cells of unequal
// width.
void TestMeterPaint::canvasAtScale_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal r : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
        QTest::addRow("%g", r) << r;
}

// At scale r every edge of the scale-1 coverage lands on device pixel round(r v), and a one-pixel
// line is round(r) device pixels thick from there on.
void TestMeterPaint::canvasAtScale()
{
    QFETCH(qreal, scale);
    // The expected edge, with halves rounded away from zero: at scale 1.25 layout columns 2 and 3
    // start at 2.5 and 3.75, that is on device columns 3 and 4.
    const auto d = [scale](int v) { return int(std::lround(scale * v)); };
    // At least one device pixel, so that a line cannot vanish. Scale 1.25 gives 1, while 1.5 and
    // 1.75 give 2.
    const int t = std::max(1, int(std::lround(scale)));
    QImage img(d(12), d(12), QImage::Format_RGB32);
    img.fill(toQRgb(clBlack));
    MeterCanvas c;
    c.setImage(&img, scale);
    QCOMPARE(c.lineWidth(), t);
    // Two touching fills, the second one given reversed: columns 3 … 6, rows 1 … 4 of layout.
    c.setBrushColor(clRed);
    c.fillRect(0, 0, 3, 4);
    c.setBrushColor(clBlue);
    // The excluded edges are the second ones, 2 and 0. This fill starts at d(3), exactly where the
    // first one ends, so rounding can leave neither a gap nor an overlap between the two.
    c.fillRect(6, 4, 2, 0);
    c.setPenColor(clLime);
    c.line(1, 8, 6, 8);    // columns 1 … 5 of row 8
    c.line(10, 11, 10, 6); // rows 11 down to 7 of column 10
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // The expected colour is built up in drawing order, the fills first and the lines
            // after them, so that a later shape wins where shapes meet.
            TColor expected = clBlack;
            if (y < d(4) && x < d(3))
                expected = clRed;
            else if (y >= d(1) && y < d(5) && x >= d(3) && x < d(7))
                expected = clBlue;
            // The thickness is counted from the rounded start and not up to the next layout edge.
            // At scale 1.75 column 10 starts at device column 18 and column 11 at 19, yet the
            // vertical line is 2 pixels thick.
            if (y >= d(8) && y < d(8) + t && x >= d(1) && x < d(6))
                expected = clLime;
            if (x >= d(10) && x < d(10) + t && y >= d(7) && y < d(12))
                expected = clLime;
            QVERIFY2(img.pixel(x, y) == toQRgb(expected),
                     qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
}

// At scale 2 text is rendered at the device resolution, not stretched: its ink is not made of
// 2 x 2 blocks, and it fills twice the height of the same text at scale 1.
void TestMeterPaint::canvasTextAtScale()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    const QString text = QStringLiteral("120 dB");
    QRect boxes[2];
    for (int i = 0; i < 2; ++i) {
        const qreal scale = i + 1;
        QImage img(int(80 * scale), int(30 * scale), QImage::Format_RGB32);
        img.fill(toQRgb(clBlack));
        MeterCanvas c;
        c.setImage(&img, scale);
        c.setFont(font, clWhite);
        c.textRect(QRect(5, 5, 70, c.textHeight(text)), text,
                   MeterCanvas::dtSingleLine | MeterCanvas::dtNoPrefix);
        boxes[i] = textBox(img, img.rect());
        QVERIFY(!boxes[i].isEmpty());
        // Inside the scaled rectangle.
        QVERIFY(
            QRect(int(5 * scale), int(5 * scale), int(70 * scale), int(c.textHeight(text) * scale))
                .contains(boxes[i]));
        if (scale == 2) {
            // Text drawn at scale 1 and then enlarged would have four equal pixels in each 2 x 2
            // block and leave this count at 0. Rendering at device resolution puts edges inside
            // the blocks.
            int mixedBlocks = 0;
            for (int y = 0; y + 1 < img.height(); y += 2)
                for (int x = 0; x + 1 < img.width(); x += 2) {
                    const QRgb p = img.pixel(x, y);
                    if (img.pixel(x + 1, y) != p || img.pixel(x, y + 1) != p
                        || img.pixel(x + 1, y + 1) != p)
                        ++mixedBlocks;
                }
            QVERIFY(mixedBlocks > 20);
        }
    }
    // The tolerance of 2 pixels allows for rounding of the glyph edges at the top and bottom of
    // either rendering.
    QVERIFY(std::abs(boxes[1].height() - 2 * boxes[0].height()) <= 2);
}

// Linear rows follow atMin + (value - Min) / (Max - Min) × (atMax - atMin), with the value first
// held within the scale. Logarithmic rows use logarithms in place of the values and are not held
// at Min, so they can give pixels below atMin or even negative ones.
void TestMeterPaint::mapValue_data()
{
    QTest::addColumn<int>("atMax");
    QTest::addColumn<int>("atMin");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("pixel");
    // 32 + 45 / 90 × 361 = 212.5. Halves go to the even neighbour, here down to 212; the next row,
    // 213.5, goes up to 214. Rounding halves upwards would pass the second row and fail this one.
    QTest::newRow("85 dB: 212.5 to even") << 393 << 32 << true << 130.0 << 40.0 << 85.0 << 212;
    QTest::newRow("213.5 to even") << 427 << 0 << true << 2.0 << 0.0 << 1.0 << 214;
    QTest::newRow("at Min") << 393 << 32 << true << 130.0 << 40.0 << 40.0 << 32;
    QTest::newRow("at Max") << 393 << 32 << true << 130.0 << 40.0 << 130.0 << 393;
    // Huge values end at the limits instead of overflowing the conversion to int, and a value that
    // is not a number counts as Min.
    QTest::newRow("above Max") << 393 << 32 << true << 130.0 << 40.0 << 1e300 << 393;
    QTest::newRow("below Min") << 393 << 32 << true << 130.0 << 40.0 << -1e300 << 32;
    QTest::newRow("not a number") << 393 << 32 << true << 130.0 << 40.0 << qQNaN() << 32;
    // No scale length to divide by: the result is 0 and not one of the bar's ends. The test
    // maxEqualsMin shows what this does to a picture.
    QTest::newRow("Max equals Min") << 393 << 32 << true << 40.0 << 40.0 << 40.0 << 0;
    QTest::newRow("Min above Max") << 393 << 32 << true << 40.0 << 130.0 << 85.0 << 393;
    // Max - Min overflows to infinity in a double, yet the middle of the scale must still come out
    // as 212.5, rounded to 212.
    QTest::newRow("huge range") << 393 << 32 << true << 1e308 << -1e308 << 0.0 << 212;
    // lg 10 / lg 100 is one half, hence 212.5 and 212 again. A Min of 0 has no logarithm and acts
    // as if its logarithm were 0, so value 1 lands on Min, as do 0 and negative values.
    QTest::newRow("log 10") << 393 << 32 << false << 100.0 << 0.0 << 10.0 << 212;
    QTest::newRow("log 1") << 393 << 32 << false << 100.0 << 0.0 << 1.0 << 32;
    QTest::newRow("log 0") << 393 << 32 << false << 100.0 << 0.0 << 0.0 << 32;
    // lg 50 is about 1.699, half of that is 0.8495, and 32 + 0.8495 × 361 is about 338.7.
    QTest::newRow("log 50") << 393 << 32 << false << 100.0 << 0.0 << 50.0 << 339;
    // lg 0.5 is about -0.301, so the pixel lies about 54 below atMin: 32 - 54.3 is about -22.
    QTest::newRow("log 0.5 beyond Min") << 393 << 32 << false << 100.0 << 0.0 << 0.5 << -22;
    // lg Max is only about 4.3e-8 and lg value is -300, so the quotient goes far beyond int. The
    // result stops at -(2^30), which leaves callers room to add or subtract ordinary sizes.
    QTest::newRow("log tiny saturates")
        << 393 << 32 << false << 1.0000001 << 0.0 << 1e-300 << -(1 << 30);
    QTest::newRow("log negative value") << 393 << 32 << false << 100.0 << 0.0 << -5.0 << 32;
    QTest::newRow("horizontal") << 215 << 15 << true << 100.0 << 0.0 << 25.0 << 65;
}

void TestMeterPaint::mapValue()
{
    QFETCH(int, atMax);
    QFETCH(int, atMin);
    QFETCH(bool, linear);
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(double, value);
    QFETCH(int, pixel);
    QCOMPARE(MapValue(atMax, atMin, linear, max, min, value), pixel);
}

// The count is (Max - Min) / Step cut towards zero, so -4.5 gives -4. It is 0 where the quotient
// is infinite, not a number or outside int. The meter draws the ticks from 1 to count - 1, because
// the two ends have ticks of their own.
void TestMeterPaint::tickCount_data()
{
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    // As a double 0.1 is slightly more than a tenth, so the exact quotient is just under 10 and is
    // cut to 9. Rounding the quotient to a double before cutting would give 10 and fail this row.
    QTest::newRow("0 to 1 by 0.1 loses one") << 1.0 << 0.0 << 0.1 << 9;
    QTest::newRow("dB small") << 130.0 << 40.0 << 2.5 << 36;
    QTest::newRow("dB big") << 130.0 << 40.0 << 10.0 << 9;
    QTest::newRow("not whole") << 130.0 << 40.0 << 20.0 << 4;
    QTest::newRow("reversed") << 40.0 << 130.0 << 20.0 << -4;
    QTest::newRow("zero step") << 130.0 << 40.0 << 0.0 << 0;
    QTest::newRow("zero over zero") << 40.0 << 40.0 << 0.0 << 0;
    QTest::newRow("beyond int") << 1e300 << 0.0 << 1e-300 << 0;
    QTest::newRow("below int") << -1e300 << 0.0 << 1e-300 << 0;
    QTest::newRow("infinite step") << 130.0 << 40.0 << qInf() << 0;
}

void TestMeterPaint::tickCount()
{
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(double, step);
    QFETCH(int, count);
    // Without the qualifier the name would find this class's own slot of the same name, which
    // takes no arguments.
    QCOMPARE(wtd::tickCount(max, min, step), count);
}

void TestMeterPaint::formatScaleValue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    for (const char *loc : {"en_US", "de_DE"}) {
        const bool comma = QByteArray(loc) == "de_DE";
        // Turns the decimal point of an expected text into the comma of the German locale. Rows
        // without a fraction need no conversion.
        const auto d = [comma](const char *s) {
            QString t = QString::fromLatin1(s);
            return comma ? t.replace(u'.', u',') : t;
        };
        const QByteArray tag(loc);
        QTest::newRow(tag + " W") << loc << 20.0 << 0 << "%s W"
                                  << "20 W";
        QTest::newRow(tag + " dB") << loc << 40.0 << 0 << "%s dB"
                                   << "40 dB";
        QTest::newRow(tag + " bare") << loc << 116.7 << 0 << "%s"
                                     << "117";
        // 0.125 is exact in binary, so this is a true tie: away from zero gives 0.13, where
        // rounding to even would give 0.12.
        QTest::newRow(tag + " halves away") << loc << 0.125 << 2 << "%s" << d("0.13");
        QTest::newRow(tag + " negative") << loc << -2.5 << 1 << "%s" << d("-2.5");
        // The value rounds to zero and the sign is dropped with it, so the label is not "-0".
        QTest::newRow(tag + " no minus zero") << loc << -0.001 << 0 << "%s"
                                              << "0";
        QTest::newRow(tag + " eight digits") << loc << 12345678.0 << 0 << "%s"
                                             << "12345678";
        // The value is first cut to eight significant digits, 123456.79, and then filled with
        // zeros to the four decimals asked for.
        QTest::newRow(tag + " precision 8") << loc << 123456.789 << 4 << "%s" << d("123456.7900");
        // Nine digits before the decimal point exceed the eight available, so the text changes to
        // an exponent, with the last kept digit rounded: 1.23456789 becomes 1.2345679. The
        // decimals setting plays no part in this form.
        QTest::newRow(tag + " scientific") << loc << 123456789.0 << 0 << "%s" << d("1.2345679E+8");
        QTest::newRow(tag + " scientific huge")
            << loc << -1e300 << 2 << "%s" << d("-1.0000000E+300");
        QTest::newRow(tag + " tiny") << loc << 1e-300 << 3 << "%s" << d("0.000");
        // A negative number of decimals counts as 0.
        QTest::newRow(tag + " decimals clamp") << loc << 1.0 << -4 << "%s"
                                               << "1";
        QTest::newRow(tag + " no %s") << loc << 5.0 << 0 << "level"
                                      << "level";
        // A doubled percent sign yields a single one and the ampersand passes through, unlike %d
        // in the row below, which is left as it stands.
        QTest::newRow(tag + " ampersand") << loc << 5.0 << 0 << "&%s%%"
                                          << "&5%";
        QTest::newRow(tag + " other conversion") << loc << 5.0 << 0 << "%d"
                                                 << "%d";
    }
    // A locale with digits of its own: ASCII digits, as everywhere in the program, with its
    // decimal separator.
    QTest::newRow("ar_EG digits") << "ar_EG" << -1234.5 << 2 << "%s W"
                                  << QString::fromUtf8("-1234\u066B50 W");
}

void TestMeterPaint::formatScaleValue()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    // Declared before the meter, so that the meter is destroyed first and has left its parent by
    // the time the parent goes. The other tests with a local owner depend on the same order.
    QWidget owner;
    TestMeter m(&owner);
    m.Scale()->setDecimals(decimals);
    m.Scale()->setFormatText(pattern);
    // The method takes the default locale set above, while the free function is handed the same
    // locale; both must give one text.
    QCOMPARE(m.FormatScaleValue(value), text);
    QCOMPARE(formatScaleLabel(value, decimals, pattern, QLocale(locale)), text);
    QVERIFY(formatScaleLabel(qQNaN(), decimals, pattern).isEmpty());
    QVERIFY(formatScaleLabel(qInf(), decimals, pattern).isEmpty());
    QLocale::setDefault(QLocale::c());
}

// The reference picture of a vertical meter with labels on the right. The axis stands at 146 / 2 =
// 73, big ticks are 14 pixels long (columns 73 to 86), small ones 8 (73 to 80), and labels begin
// at column 87.
void TestMeterPaint::decibelMeter()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.Paint();
    QCOMPARE(m.meterRect().left(), 73);
    QCOMPARE(m.meterRect().width(), 8);
    QCOMPARE(m.meterRect().top(), 32);
    QCOMPARE(m.meterRect().height(), 361);
    const QImage img = m.image();
    QCOMPARE(img.size(), QSize(146, 425));
    QCOMPARE(img.format(), QImage::Format_RGB32);

    // Axis: column 73, rows 32 … 392, plus the Min end tick on 393.
    const QList<int> axis = tickRows(img, 73);
    QCOMPARE(axis.size(), 393 - 32 + 1); // first, so that a wrong picture fails rather than crashes
    QCOMPARE(axis.first(), 32);
    QCOMPARE(axis.last(), 393);
    QCOMPARE(tickRows(img, 72).size(), 0);
    // Big and end ticks reach column 86; 8 intermediate ones plus both ends.
    const QList<int> big = tickRows(img, 86);
    QCOMPARE(big.size(), 10);
    QCOMPARE(big.first(), 32);
    QCOMPARE(big.last(), 393);
    QCOMPARE(tickRows(img, 87).size(), 0);
    // Small ticks reach column 80: 35 of them; every fourth stands on a big tick, so the column
    // shows 35 + 2 distinct rows with the end ticks.
    const QList<int> small = tickRows(img, 80);
    QCOMPARE(small.size(), 37);
    // One column beyond the small ticks only the 10 long ones are left.
    QCOMPARE(tickRows(img, 81).size(), 10);
    // 85 dB: p = 212, row 213 (a small tick at 40 + 18 × 2.5).
    QCOMPARE(m.ValueToPixel(85), 212);
    QVERIFY(small.contains(213));
    QCOMPARE(m.ValueToPixel(40), 32);
    QCOMPARE(m.ValueToPixel(130), 393);
    for (int k = 1; k <= 8; ++k)
        QVERIFY(big.contains(425 - m.ValueToPixel(40 + 10 * k)));

    // Labels: only right of column 86, one per big tick, centred on its row.
    QVERIFY(textBox(img, QRect(0, 0, 87, 425)).isEmpty());
    const int th = QFontMetrics(m.font()).height();
    for (int k = 0; k <= 9; ++k) {
        const int row = 425 - m.ValueToPixel(40 + 10 * k);
        // The Min label is placed from its bottom edge, the others from their top edge, which
        // differs by one row when the text height is odd. For a height of 15 the Min label starts
        // 8 rows above its tick and the others 7.
        const int top = k == 0 ? (row + th / 2) - th : row - th / 2;
        const QRect box = textBox(img, QRect(87, top, 146 - 87, th));
        QVERIFY2(!box.isEmpty(), qPrintable(QString::number(k)));
        QVERIFY(box.left() >= 87);
    }
    // The DestCanvas goes back to the control's own canvas after the paint.
    QVERIFY(m.destCanvas() != nullptr);
    QVERIFY(m.destCanvas()->image() == nullptr);
}

// The mirrored arrangement: with voAfter the ticks run left from the axis at 138 / 2 = 69, and the
// labels end just before them. Steps of 10 give 9 inner big ticks plus 2 ends, steps of 2 give 49
// small ones plus 2 ends, hence 11 and 51.
void TestMeterPaint::powerMeter()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 138, 425, voAfter);
    m.Scale()->setMin(0);
    m.Scale()->setMax(100);
    m.Scale()->setSmallStep(2);
    m.Scale()->setFormatText(QStringLiteral("%s W"));
    m.Paint();
    QCOMPARE(m.meterRect().left(), 61);
    const QImage img = m.image();
    QCOMPARE(tickRows(img, 69).size(), 393 - 32 + 1);
    // Big ticks run from the axis leftwards to column 56, end excluded at 55.
    QCOMPARE(tickRows(img, 56).size(), 11);
    QCOMPARE(tickRows(img, 55).size(), 0);
    // Small ticks reach column 62.
    QCOMPARE(tickRows(img, 62).size(), 51);
    // Every label's box is Left = 55 − tw … 54; the anti-aliased right stroke of a "W" may bleed
    // one pixel past its advance, so column 55 is allowed some ink, nothing beyond it.
    QVERIFY(textBox(img, QRect(56, 0, 138 - 56, 425)).isEmpty());
    const QRect labels = textBox(img, QRect(0, 0, 55, 425));
    QVERIFY(!labels.isEmpty());
    QVERIFY2(labels.right() <= 55 && labels.right() >= 50,
             qPrintable(QString::number(labels.right())));
    // The Max label "100 W" starts at 55 − tw.
    const int tw = QFontMetrics(m.font()).horizontalAdvance(QStringLiteral("100 W"));
    // Rows 20 to 44 surround the Max tick on row 32. The next label belongs to a tick about 36
    // rows lower, so it stays out of this area.
    const QRect maxLabel = textBox(img, QRect(0, 20, 55, 25));
    QVERIFY(qAbs(maxLabel.left() - (55 - tw)) <= 2);
}

// With a small step of 0.1 from 0 to 1 the tick count is 9, so the last small tick is number 8, at
// 0.8, and there is none at 0.9. The big step equals the whole scale and adds no inner tick, which
// leaves 8 small ticks and the 2 ends.
void TestMeterPaint::smallTicksStopShort()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.Scale()->setMax(1);
    m.Scale()->setMin(0);
    m.Scale()->setStep(1);
    m.Scale()->setSmallStep(0.1);
    m.Paint();
    const QList<int> small = tickRows(m.image(), 80);
    QCOMPARE(small.size(), 9 - 1 + 2);
    QVERIFY(small.contains(425 - m.ValueToPixel(0.8)));
    QVERIFY(!small.contains(425 - m.ValueToPixel(0.9)));
}

// More ticks than the bar has pixels: each pixel row that any tick falls on shows one, the rows no
// tick reaches stay empty. Columns: 80 is reached by small, big and end ticks, 86 by big and end
// ticks only.
void TestMeterPaint::denseTicks_data()
{
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("smallStep");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("rows");

    // The height of 84 less twice the offset of 32 leaves 20 pixels, whose two ends are both
    // drawn, so the list has 21 rows.
    QList<int> everyRow; // a bar of 20 pixels: rows 32 (Max) to 52 (Min)
    for (int y = 32; y <= 52; ++y)
        everyRow << y;
    // 8999 small ticks on 20 pixels.
    QTest::newRow("small") << false << 40.0 << 130.0 << 0.01 << 10.0 << 84 << 80 << everyRow;
    // About 900 million small ticks: a few look-ups per row, not one line per tick.
    QTest::newRow("small, near the int limit")
        << false << 40.0 << 130.0 << 1e-7 << 10.0 << 84 << 80 << everyRow;
    // 1799 big ticks on 20 pixels.
    QTest::newRow("big") << false << 40.0 << 130.0 << 1000.0 << 0.05 << 84 << 86 << everyRow;
    // 1997 small ticks from 1.5 to 999.5 on a logarithmic bar of 40 pixels: near Min they are
    // still sparse and miss rows 69 and 71 (pixels 35 and 33 above Min); no big tick.
    QList<int> log;
    for (int y = 32; y <= 68; ++y)
        log << y;
    // The first tick, at 1.5, lies lg 1.5 / 3 × 40, about 2.3 pixels, above Min, which is pixel 34
    // and row 70. The next, at 2, lies 4.0 above, on row 68. Row 72 is the end tick at Min.
    log << 70 << 72;
    // The big step of 1000 exceeds the range of 999, so its count is 0 and the only long ticks are
    // those at the ends.
    QTest::newRow("logarithmic") << true << 1.0 << 1000.0 << 0.5 << 1000.0 << 104 << 80 << log;
    QTest::newRow("logarithmic, big column")
        << true << 1.0 << 1000.0 << 0.5 << 1000.0 << 104 << 86 << QList<int> {32, 72};
}

void TestMeterPaint::denseTicks()
{
    QFETCH(bool, logarithmic);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, smallStep);
    QFETCH(double, step);
    QFETCH(int, height);
    QFETCH(int, column);
    QFETCH(QList<int>, rows);
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, height, voBefore);
    TvrLineMeterScale *s = m.Scale();
    s->setScaleType(logarithmic ? voLogarithmic : voLinear);
    s->setMin(min);
    s->setMax(max);
    s->setSmallStep(smallStep);
    s->setStep(step);
    m.Paint();
    QCOMPARE(tickRows(m.image(), column), rows);
    // Even at these densities no tick may reach the column where the labels begin.
    QCOMPARE(tickRows(m.image(), 87), QList<int> {});
}

// Step labels denser than pixels are drawn too, where their ticks are: along the whole bar, not
// only at its ends.
void TestMeterPaint::denseStepLabels()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 264, voBefore); // bar rows 32 to 232
    m.Scale()->setStep(0.01);          // 8999 labels on 200 pixels
    // A step wider than the range switches the small ticks off.
    m.Scale()->setSmallStep(1000);
    m.Paint();
    const QImage img = m.image();
    // The Min and Max labels reach about 16 pixels into the bar; the middle holds step labels only.
    const QRect middle(87, 80, 146 - 87, 100);
    const QRect box = textBox(img, middle);
    QVERIFY(!box.isEmpty());
    // With about 45 labels to a pixel, text overlaps all along the bar, so its ink must touch the
    // first and the last row of the area. A gap at either side would shrink the box.
    QCOMPARE(box.top(), middle.top());
    QCOMPARE(box.bottom(), middle.bottom());
    QVERIFY(textBox(img, QRect(0, 0, 87, 264)).isEmpty());
}

// Step labels that outnumber the bar's pixels, yet stay within the bound, are each drawn, in order:
// the labels' part of the picture is what drawing every one of them, where the description places
// it, gives on the background.
void TestMeterPaint::everyStepLabelDrawn_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");

    // 90 / 0.4 is 225, which makes 224 inner labels, and 164 - 64 leaves 100 pixels. The other
    // rows are built alike: 180 - 1 on 50 pixels and 250 - 1 on 120.
    QTest::newRow("224 labels on 100 pixels") << 164 << 0.4 << 1;
    QTest::newRow("179 labels on 50 pixels") << 114 << 0.5 << 1;
    QTest::newRow("249 labels on 120 pixels, two decimals") << 184 << 90.0 / 250 << 2;
}

// Paints the meter, then draws the step labels again on a second image with the canvas alone, and
// compares the label area of the two. Overlapping anti-aliased glyphs depend on what lies beneath
// them, so a skipped label or another order would show.
void TestMeterPaint::everyStepLabelDrawn()
{
    QFETCH(int, height);
    QFETCH(double, step);
    QFETCH(int, decimals);

    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, height, voBefore);
    m.Scale()->setStep(step);
    m.Scale()->setSmallStep(1000);
    m.Scale()->setDecimals(decimals);
    m.Paint();
    const int labels = wtd::tickCount(130, 40, step) - 1;
    // These two checks guard the rows themselves: there must be more labels than bar pixels, or
    // the case is not dense, and no more than the bound up to which each one is drawn.
    QVERIFY(labels > height - 64);
    QVERIFY(labels <= kMaxStepLabelsDrawn);

    QImage expected(146, height, QImage::Format_RGB32);
    expected.fill(toQRgb(clBlack));
    MeterCanvas canvas(&expected);
    canvas.setFont(m.font(), textColor);
    // Labels begin where the big ticks end, 73 + 14 = 87 with the usual tick length.
    const int left = 146 / 2 + m.Scale()->heightMax();
    for (int k = 1; k <= labels; ++k) {
        const double v = stepValue(40, k, step);
        const QString text = formatScaleLabel(v, decimals, m.Scale()->formatText());
        const int th = canvas.textHeight(text);
        // The row of the tick less half the text height, the placement that decibelMeter expects
        // of labels other than the one at Min.
        const int top = height - m.ValueToPixel(v) - th / 2;
        canvas.textRect(QRect(left, top, 146 - left, th), text,
                        MeterCanvas::dtSingleLine | MeterCanvas::dtBottom
                            | MeterCanvas::dtNoPrefix);
    }
    // Between the reach of the Min and Max labels only step labels stand.
    const int th = canvas.textHeight(QStringLiteral("0"));
    const QImage img = m.image();
    int differ = 0;
    for (int y = 32 + th; y < height - 32 - th; ++y)
        for (int x = left; x < 146; ++x)
            differ += img.pixel(x, y) != expected.pixel(x, y);
    QCOMPARE(differ, 0);
    // The comparison would also hold for two empty areas, so the meter's must contain text.
    QVERIFY(!textBox(img, QRect(left, 32 + th, 146 - left, height - 64 - 2 * th)).isEmpty());
}

void TestMeterPaint::horizontalMeter()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 90, 230, voAfter);
    m.setDirection(voHorizontal);
    // Changing the direction outside loading swaps width and height, so the meter created as 90 x
    // 230 is now 230 x 90. The bar runs from 20 to 210 across the width, and the axis is on row
    // 45.
    QCOMPARE(m.size(), QSize(230, 90));
    m.Scale()->setOffset(20);
    m.Scale()->setMin(0);
    m.Scale()->setMax(100);
    m.Scale()->setStep(20);
    m.Scale()->setSmallStep(10);
    m.Paint();
    QCOMPARE(m.meterRect().left(), 20);
    QCOMPARE(m.meterRect().width(), 190);
    QCOMPARE(m.meterRect().top(), 45 - 8);
    const QImage img = m.image();
    // Axis on row 45 from column 20 to 209, the Max end tick on 210.
    for (int x = 20; x <= 210; ++x)
        QVERIFY(isTick(img.pixel(x, 45)));
    QVERIFY(!isTick(img.pixel(19, 45)));
    QVERIFY(!isTick(img.pixel(211, 45)));
    // Big and end ticks rise to row 32; small ones to row 38.
    int bigCols = 0, smallCols = 0;
    // The comparisons add 0 or 1 per column, which counts the ticks that reach a row. Rows 31 and
    // 46 lie just beyond the big ticks and the axis and must stay free.
    for (int x = 0; x < 230; ++x) {
        bigCols += isTick(img.pixel(x, 32));
        smallCols += isTick(img.pixel(x, 38));
        QVERIFY(!isTick(img.pixel(x, 31)));
        QVERIFY(!isTick(img.pixel(x, 46)));
    }
    // 100 / 20 gives 4 inner big ticks and 100 / 10 gives 9 small ones; the two end ticks are
    // added to both counts.
    QCOMPARE(bigCols, 4 + 2);
    QCOMPARE(smallCols, 9 + 2);
    // A horizontal meter uses the mapped pixel directly as the column; the subtraction from the
    // height belongs to the vertical one.
    QVERIFY(isTick(img.pixel(m.ValueToPixel(60), 32)));
    // Labels above, ending on row 30 (Bottom 31 excluded).
    QVERIFY(textBox(img, QRect(0, 31, 230, 59)).isEmpty());
    QVERIFY(!textBox(img, QRect(0, 0, 230, 31)).isEmpty());
    // voBefore: ticks below, labels from row 59 on.
    m.Scale()->setPosition(voBefore);
    m.Paint();
    const QImage below = m.image();
    QVERIFY(isTick(below.pixel(20, 58)));
    QVERIFY(!isTick(below.pixel(20, 59)));
    QVERIFY(textBox(below, QRect(0, 0, 230, 59)).isEmpty());
    QVERIFY(!textBox(below, QRect(0, 59, 230, 31)).isEmpty());
}

// With no range every value maps to pixel 0, which is row 425 on this meter, one below the
// picture. Bands thus have equal edges and markers fall outside, while the axis and the end ticks
// keep rows 32 to 393 because they follow the bar's rectangle and not the mapping.
void TestMeterPaint::maxEqualsMin()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.Scale()->setMax(40);
    m.setShowRegions(true);
    m.Region1()->setFromValue(0);
    m.Region1()->setToValue(100);
    m.Region1()->setColor(clRed);
    m.Value()->setVisible(true);
    m.Value()->setShape(voLine);
    m.Value()->setColor(clYellow);
    m.Paint();
    const QImage img = m.image();
    QCOMPARE(m.ValueToPixel(40), 0);
    // Axis and the two end ticks only.
    QCOMPARE(tickRows(img, 73).size(), 393 - 32 + 1);
    QCOMPARE(tickRows(img, 80).size(), 2);
    // The band is empty and the marker lands on row 425, outside.
    for (int y = 0; y < 425; ++y)
        for (int x = 0; x < 146; ++x) {
            QVERIFY(img.pixel(x, y) != toQRgb(clRed));
            QVERIFY(img.pixel(x, y) != toQRgb(clYellow));
        }
    // Both end labels ("40") are drawn.
    QVERIFY(!textBox(img, QRect(87, 20, 59, 25)).isEmpty());
    QVERIFY(!textBox(img, QRect(87, 380, 59, 25)).isEmpty());
}

// Hiding the scale removes axis, ticks and labels together but leaves the bands: the checked pixel
// lies in the bar's columns 73 to 80.
void TestMeterPaint::scaleHidden()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.Scale()->setVisible(false);
    m.setShowRegions(true);
    m.Region1()->setColor(clRed);
    m.Region1()->setFromValue(40);
    m.Region1()->setToValue(130);
    m.Paint();
    const QImage img = m.image();
    QCOMPARE(tickRows(img, 73).size(), 0);
    QVERIFY(textBox(img, img.rect()).isEmpty());
    QCOMPARE(img.pixel(75, 200), toQRgb(clRed));
}

void TestMeterPaint::caption()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.Scale()->setVisible(false);
    m.setCaption(QStringLiteral("dB SPL / 1 m"));
    m.Paint();
    QVERIFY(textBox(m.image(), m.image().rect()).isEmpty());
    m.setShowCaption(true);
    m.Paint();
    const int th = QFontMetrics(m.font()).height();
    const int tw = QFontMetrics(m.font()).horizontalAdvance(m.caption());
    const QRect box = textBox(m.image(), m.image().rect());
    QVERIFY(!box.isEmpty());
    QVERIFY(box.top() >= 0 && box.bottom() < th);
    // The caption starts at half the width less half the text width. One pixel is allowed on the
    // left for ink that reaches out of the glyph's advance box.
    QVERIFY(box.left() >= 73 - tw / 2 - 1 && box.right() <= 73 - tw / 2 + tw);
    // Wider than the control: centred and clipped at both edges.
    m.setCaption(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    m.Paint();
    const QRect wide = textBox(m.image(), m.image().rect());
    QCOMPARE(wide.left(), 0);
    QCOMPARE(wide.right(), 145);
    // An empty caption must leave nothing of the wide one, although ShowCaption is still on.
    m.setCaption(QString());
    m.Paint();
    QVERIFY(textBox(m.image(), m.image().rect()).isEmpty());
}

// The pixel of the From value is covered and that of the To value is not. Vertically, 40 to 130
// runs from row 393 up to but excluding row 32; swapped limits run from 32 down to but excluding
// 393. Values beyond the scale are moved to its end first, so 140 to 1000 becomes an empty band at
// Max.
void TestMeterPaint::regions_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("first"); // covered range along the bar; first > last: empty
    QTest::addColumn<int>("last");
    // Vertical 146 x 425, 40 … 130: rows 32 (130) … 393 (40).
    QTest::newRow("whole") << false << 40.0 << 130.0 << 33 << 393;
    QTest::newRow("reversed") << false << 130.0 << 40.0 << 32 << 392;
    QTest::newRow("clamped beyond Max") << false << 140.0 << 1000.0 << 1 << 0;
    QTest::newRow("equal") << false << 85.0 << 85.0 << 1 << 0;
    QTest::newRow("85 up") << false << 85.0 << 130.0 << 33 << 213;
    // Horizontal 425 x 146: columns 32 (40) … 393 (130).
    QTest::newRow("horizontal whole") << true << 40.0 << 130.0 << 32 << 392;
    QTest::newRow("horizontal reversed") << true << 130.0 << 40.0 << 33 << 393;
    QTest::newRow("horizontal clamped") << true << 0.0 << 10.0 << 1 << 0;
}

void TestMeterPaint::regions()
{
    QFETCH(bool, horizontal);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, first);
    QFETCH(int, last);
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.Scale()->setVisible(false);
    m.setShowRegions(true);
    if (horizontal)
        m.setDirection(voHorizontal);
    m.Region1()->setColor(clRed);
    m.Region1()->setFromValue(from);
    m.Region1()->setToValue(to);
    m.Paint();
    const QImage img = m.image();
    // The bar is 8 pixels thick and starts at the rectangle's left or top edge. The loop below
    // also looks at one pixel on either side, so a band that is too thick fails.
    const int across0 = horizontal ? m.meterRect().top() : m.meterRect().left();
    for (int along = 0; along < 425; ++along) {
        for (int across = across0 - 1; across <= across0 + 8; ++across) {
            const QRgb p = horizontal ? img.pixel(along, across) : img.pixel(across, along);
            const bool in =
                along >= first && along <= last && across >= across0 && across < across0 + 8;
            if ((p == toQRgb(clRed)) != in)
                QFAIL(qPrintable(QStringLiteral("along %1 across %2").arg(along).arg(across)));
        }
    }
}

void TestMeterPaint::regionOrderAndSwitch()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.setShowRegions(true);
    // The first band covers rows 33 to 393 and the second rows 214 to 393, so row 300 shows which
    // one is painted later and row 100 shows the first alone. Column 76 lies within the bar but is
    // not the axis.
    m.Region1()->setColor(clRed);
    m.Region1()->setFromValue(40);
    m.Region1()->setToValue(130);
    m.Region2()->setColor(clLime);
    m.Region2()->setFromValue(40);
    m.Region2()->setToValue(85);
    m.Region3()->setColor(clNavy);
    m.Region3()->setFromValue(40);
    m.Region3()->setToValue(60);
    m.Region3()->setVisible(false);
    m.Paint();
    QCOMPARE(m.image().pixel(76, 300), toQRgb(clLime)); // later band on top
    QCOMPARE(m.image().pixel(76, 100), toQRgb(clRed));
    QVERIFY(isTick(m.image().pixel(74, 213))); // ticks over bands
    m.setShowRegions(false);
    m.Paint();
    QCOMPARE(m.image().pixel(76, 300), toQRgb(clBlack));
}

// The position travels as an int and is cast back in the test. The bitmap test uses the same four
// rows.
void TestMeterPaint::lineIndicator_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("position");
    QTest::newRow("vertical after") << false << int(voAfter);
    QTest::newRow("vertical before") << false << int(voBefore);
    QTest::newRow("horizontal after") << true << int(voAfter);
    QTest::newRow("horizontal before") << true << int(voBefore);
}

// The line marker is one pixel thick and 16 long, 8 on either side of the axis line, whichever
// side the scale is on. Since each yellow pixel must lie in that strip, a count of 16 proves that
// the strip is full.
void TestMeterPaint::lineIndicator()
{
    QFETCH(bool, horizontal);
    QFETCH(int, position);
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, TVrPosition(position));
    m.Scale()->setVisible(false);
    if (horizontal)
        m.setDirection(voHorizontal);
    m.Value()->setVisible(true);
    m.Value()->setShape(voLine);
    m.Value()->setColor(clYellow);
    m.Value()->setValue(85);
    m.Paint();
    const int e = 73; // the axis line, in both directions
    // The same mapped pixel, 212, is a column on a horizontal meter but is turned into row 425 -
    // 212 = 213 on a vertical one.
    const int q = horizontal ? m.ValueToPixel(85) : 425 - m.ValueToPixel(85);
    QCOMPARE(q, horizontal ? 212 : 213);
    int count = 0;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.image().pixel(x, y) == toQRgb(clYellow)) {
                ++count;
                const int along = horizontal ? x : y, across = horizontal ? y : x;
                QCOMPARE(along, q);
                QVERIFY(across >= e - 8 && across <= e + 7);
            }
    QCOMPARE(count, 16);
}

void TestMeterPaint::bitmapIndicator_data()
{
    lineIndicator_data();
}

// Works backwards: for each picture pixel it computes which bitmap pixel would have landed there
// and then asks whether that one is blue. This covers position, mirroring and transparency
// together, and also finds stray blue elsewhere.
void TestMeterPaint::bitmapIndicator()
{
    QFETCH(bool, horizontal);
    QFETCH(int, position);
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, TVrPosition(position));
    m.Scale()->setVisible(false);
    if (horizontal)
        m.setDirection(voHorizontal);
    TVrLiniarIndicator *i = m.SetPoint();
    i->setVisible(true);
    i->setShape(voBitmap);
    i->setValue(85);
    m.Paint();
    const int e = 73;
    const int q = horizontal ? 212 : 213;
    const bool after = position == voAfter;
    const QRgb blue = qRgb(0, 0, 255);
    const QImage bmp = TVrLiniarIndicator::defaultBitmap();
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            // Expected bitmap pixel: where (x, y) comes from, if anywhere.
            int bx, by;
            if (!horizontal) {
                // Bitmap column 0 lies farthest from the axis. With voAfter it is at x = 81 and
                // the picture runs left to 76, mirrored; with voBefore it is at 65 and runs right
                // to 70. The 9 rows are centred on q, from q - 4 to q + 4.
                bx = after ? (e + 8) - x : x - (e - 8);
                by = y - (q - 4);
            } else {
                // The picture is not turned for a horizontal meter: its 6 columns stand at q - 3
                // to q + 2, and the mirroring is applied to the rows instead.
                bx = x - (q - 3);
                by = after ? (e + 8) - y : y - (e - 8);
            }
            const bool inside = bx >= 0 && bx < 6 && by >= 0 && by < 9;
            // The alpha byte is masked out on both sides, so only the colour decides.
            const bool wantBlue = inside && (bmp.pixel(bx, by) & 0xFFFFFF) == (blue & 0xFFFFFF);
            if ((m.image().pixel(x, y) == blue) != wantBlue)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            if (inside && !wantBlue)
                QCOMPARE(m.image().pixel(x, y), toQRgb(clBlack)); // olive is transparent
        }
    // The ranges of the 6 x 9 picture on a vertical meter, HeightMin 8.
    if (!horizontal) {
        // Column 80 or 66 comes from bitmap column 1 in either case, and row q from bitmap row 4,
        // the middle one.
        const int col = after ? e + 8 - 1 : e - 8 + 1; // the arrow's first blue column
        QCOMPARE(m.image().pixel(col, q), blue);
    }
}

void TestMeterPaint::triangleIndicator_data()
{
    QTest::addColumn<bool>("antiAlias");
    QTest::newRow("plain") << false;
    QTest::newRow("anti-aliased") << true;
}

void TestMeterPaint::triangleIndicator()
{
    QFETCH(bool, antiAlias);
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 120, 425, voAfter); // axis column 60
    m.Scale()->setVisible(false);
    // Sets the triangle's size: its tip and base then lie 5 columns on either side of the axis at
    // 60, and the base reaches 5 rows up and down.
    m.Scale()->setHeightMin(5);
    m.Scale()->setColor(clGreen);
    m.setAntiAlias(antiAlias);
    TVrLiniarIndicator *i = m.PeakMax();
    i->setVisible(true);
    i->setShape(voTriangle);
    i->setColor(clRed);
    // Q = 100: the value whose row is 100.
    m.CalcMeterRect();
    // Searches upwards from Min for a value on row 100. A pixel is worth 90 / 361, about 0.25, so
    // steps of 0.001 cannot jump over a row; the search ends near 112.9. CalcMeterRect has to come
    // first, because the mapping depends on the bar's rectangle and nothing has been painted yet.
    double v = 40;
    while (425 - m.ValueToPixel(v) > 100)
        v += 0.001;
    i->setValue(v);
    m.Paint();
    QCOMPARE(425 - m.ValueToPixel(v), 100);

    // The same picture built from the canvas operations: (55, 100), (65, 95), (65, 105).
    QImage want(120, 425, QImage::Format_RGB32);
    want.fill(toQRgb(clBlack));
    MeterCanvas c(&want);
    c.setBrushColor(clRed);
    // Without anti-aliasing the outline is drawn by the polygon itself in the scale's colour. With
    // it the polygon is plain red, and three blended lines in the scale's colour are laid over its
    // edges afterwards.
    c.setPenColor(antiAlias ? clRed : clGreen);
    const QPoint vtx[3] = {{55, 100}, {65, 95}, {65, 105}};
    c.polygon(vtx, 3);
    if (antiAlias) {
        DrawWuLine(c, 120, 425, 55, 100, 65, 95, clGreen);
        DrawWuLine(c, 120, 425, 65, 95, 65, 105, clGreen);
        DrawWuLine(c, 120, 425, 65, 105, 55, 100, clGreen);
    }
    QCOMPARE(m.image(), want);
    // The tip must carry some of the outline colour, so that two images lacking the outline would
    // not pass.
    QCOMPARE(m.image().pixel(55, 100) != toQRgb(clRed), true);
    QCOMPARE(m.image().pixel(60, 100), toQRgb(clRed));
    if (!antiAlias)
        QCOMPARE(m.image().pixel(65, 100), toQRgb(clGreen));
}

void TestMeterPaint::indicatorOrder()
{
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    // The four line markers share one value and so cover the same pixels, which leaves the one
    // painted last visible: the order is SetPoint, PeakMin, PeakMax, Value. Column 70 is left of
    // the axis, where no tick or band interferes.
    const TColor colors[] = {clRed, clLime, clNavy, clYellow};
    TVrLiniarIndicator *all[] = {m.SetPoint(), m.PeakMin(), m.PeakMax(), m.Value()};
    for (int k = 0; k < 4; ++k) {
        all[k]->setVisible(true);
        all[k]->setShape(voLine);
        all[k]->setColor(colors[k]);
        all[k]->setValue(85);
    }
    m.Paint();
    QCOMPARE(m.image().pixel(70, 213), toQRgb(clYellow));
    m.Value()->setVisible(false);
    m.Paint();
    QCOMPARE(m.image().pixel(70, 213), toQRgb(clNavy));
    // Outside the scale the marker sits at the nearer end.
    m.Value()->setVisible(true);
    m.Value()->setValue(1000);
    m.Paint();
    QCOMPARE(m.image().pixel(70, 32), toQRgb(clYellow));
    m.Value()->setValue(-1000);
    m.Paint();
    QCOMPARE(m.image().pixel(70, 393), toQRgb(clYellow));
}

void TestMeterPaint::transparentBackground()
{
    QWidget window;
    window.resize(300, 500);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    window.setPalette(pal);
    // Created on the heap and owned by the window, which deletes it.
    auto *m = new TestMeter(&window);
    setUpScale(*m, 146, 425, voBefore);
    // Must follow setUpScale, which puts the meter at (0, 0).
    m->move(20, 30);
    m->setTransparent(true);
    window.show();
    // The background comes from what the parent shows beneath the meter, so this test needs a
    // window that is really on screen and a paint event that has arrived.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(m->paintCount() > 0);
    QCOMPARE(m->image().pixel(5, 200), qRgb(10, 20, 30));
    QVERIFY(isTick(m->image().pixel(73, 200)));
    // Repaints after property writes reuse the captured background.
    m->Scale()->setStep(20);
    // No Paint call stands between the property write and this check: on a visible meter the write
    // alone must bring image() up to date.
    QCOMPARE(m->image().pixel(5, 200), qRgb(10, 20, 30));
    m->setTransparent(false);
    QCOMPARE(m->image().pixel(5, 200), toQRgb(clBlack));
}

void TestMeterPaint::absurdSettings_data()
{
    QTest::addColumn<int>("which");
    // One row for each case of the switch in the test, 0 to 13. A new case needs this bound raised
    // or it will not run.
    for (int k = 0; k < 14; ++k)
        QTest::newRow(QByteArray::number(k)) << k;
}

// Nothing here may crash or hang, nor write "nan" or "inf".
void TestMeterPaint::absurdSettings()
{
    QFETCH(int, which);
    QWidget owner;
    TestMeter m(&owner);
    setUpScale(m, 146, 425, voBefore);
    m.setShowRegions(true);
    // Anti-aliased triangles together with bands and a bitmap marker send the extreme numbers
    // through as many drawing steps as possible.
    m.setAntiAlias(true);
    for (TVrLiniarIndicator *i : {m.SetPoint(), m.PeakMin(), m.PeakMax(), m.Value()}) {
        i->setVisible(true);
        i->setShape(voTriangle);
    }
    m.Value()->setShape(voBitmap);
    TvrLineMeterScale *s = m.Scale();
    switch (which) {
    case 0:
        s->setStep(0);
        s->setSmallStep(0);
        break;
    case 1:
        // Negative steps give negative tick counts, here -9 and -36, so a loop from 1 to count - 1
        // has nothing to do.
        s->setStep(-10);
        s->setSmallStep(-2.5);
        break;
    case 2:
        // 90 / 1e-300 and 90 / 1e-12 both exceed int, for which the tick count is 0.
        s->setStep(1e-300);
        s->setSmallStep(1e-12);
        break;
    case 3:
        s->setMin(500);
        s->setMax(-500);
        break;
    case 4:
        // Both limits are finite, but their difference is infinite as a double.
        s->setMin(-1e308);
        s->setMax(1e308);
        s->setStep(1e307);
        break;
    case 5:
        // Twice this offset does not fit into an int, so the length of the bar cannot be had by
        // plain int arithmetic.
        s->setOffset(INT_MAX);
        break;
    case 6:
        s->setOffset(INT_MIN);
        s->setHeightMax(INT_MIN);
        s->setHeightMin(INT_MAX);
        break;
    case 7:
        s->setHeightMax(INT_MAX);
        s->setHeightMin(INT_MIN);
        break;
    case 8:
        s->setFormatText(QStringLiteral("%s %s %d %f %999s"));
        break;
    case 9:
        s->setDecimals(INT_MAX);
        break;
    case 10:
        s->setScaleType(voLogarithmic);
        s->setMin(0);
        s->setMax(1e-300);
        break;
    case 11:
        // Nothing to draw on, yet the check after the switch still expects an image that is not
        // null.
        m.setGeometry(0, 0, 0, 0);
        break;
    case 12:
        s->setStep(0.01);
        s->setSmallStep(0.001);
        m.setDirection(voHorizontal);
        break;
    case 13:
        m.Value()->setValue(1e308);
        m.PeakMin()->setValue(-1e308);
        break;
    }
    m.Paint();
    QVERIFY(!m.image().isNull());
    // The third value is where the first step label would stand. The text is lowered first, so
    // that "NaN" and "INF" are found too.
    for (double v : {s->min(), s->max(), s->min() + s->step()}) {
        const QString text = m.FormatScaleValue(v).toLower();
        QVERIFY2(!text.contains(u"nan") && !text.contains(u"inf"), qPrintable(text));
    }
}

void TestMeterPaint::changedMeterPaintsAsAFreshOne_data()
{
    QTest::addColumn<MeterChange>("change");
    const auto row = [](const char *name, MeterChange change) {
        QTest::newRow(name) << std::move(change);
    };
    // The meter's own properties, its font and the locale its labels are written in.
    row("Color", [](TestMeter &m) { m.setColor(clNavy); });
    row("FontColor", [](TestMeter &m) { m.setFontColor(clRed); });
    row("Transparent", [](TestMeter &m) { m.setTransparent(true); });
    // Paints once while transparent, so that a background has already been taken, and only then
    // changes the parent's colour. The meter must not go on showing the old one.
    row("background under a transparent meter", [](TestMeter &m) {
        m.setTransparent(true);
        m.Paint();
        QPalette palette = m.parentWidget()->palette();
        palette.setColor(QPalette::Window, QColor(90, 60, 30));
        m.parentWidget()->setPalette(palette);
    });
    row("Caption", [](TestMeter &m) { m.setCaption(QStringLiteral("dB SPL / 30 m")); });
    row("Caption, shorter", [](TestMeter &m) { m.setCaption(QStringLiteral("x")); });
    row("ShowCaption", [](TestMeter &m) { m.setShowCaption(false); });
    row("Direction", [](TestMeter &m) { m.setDirection(voHorizontal); });
    row("Direction, loading", [](TestMeter &m) {
        // No swap of width and height while loading: the direction alone changes.
        m.beginLoad();
        m.setDirection(voHorizontal);
        m.endLoad();
    });
    row("ShowRegions", [](TestMeter &m) { m.setShowRegions(false); });
    row("AntiAlias", [](TestMeter &m) { m.setAntiAlias(true); });
    // An odd difference moves the centre line as well: 146 / 2 is 73, and 177 / 2 is 88.
    row("width", [](TestMeter &m) { m.resize(m.width() + 31, m.height()); });
    row("height", [](TestMeter &m) { m.resize(m.width(), m.height() - 40); });
    row("font size", [](TestMeter &m) {
        QFont font = m.font();
        font.setPixelSize(15);
        m.setFont(font);
    });
    row("font family", [](TestMeter &m) {
        QFont font = m.font();
        font.setFamily(QStringLiteral("Courier New"));
        m.setFont(font);
    });
    // Touches no property of the meter. It can be seen because setUpEverything asks for one
    // decimal, so "40.0" has to turn into "40,0".
    row("locale", [](TestMeter &) { QLocale::setDefault(QLocale(QLocale::German)); });
    // The scale's.
    row("Scale.Color", [](TestMeter &m) { m.Scale()->setColor(clLime); });
    row("Scale.Decimals", [](TestMeter &m) { m.Scale()->setDecimals(2); });
    row("Scale.FormatText",
        [](TestMeter &m) { m.Scale()->setFormatText(QStringLiteral("%s dB")); });
    row("Scale.ScaleType", [](TestMeter &m) { m.Scale()->setScaleType(voLogarithmic); });
    row("Scale.Max", [](TestMeter &m) { m.Scale()->setMax(150); });
    row("Scale.Min", [](TestMeter &m) { m.Scale()->setMin(20); });
    row("Scale.Position", [](TestMeter &m) { m.Scale()->setPosition(voAfter); });
    row("Scale.Offset", [](TestMeter &m) { m.Scale()->setOffset(25); });
    row("Scale.Step", [](TestMeter &m) { m.Scale()->setStep(15); });
    row("Scale.SmallStep", [](TestMeter &m) { m.Scale()->setSmallStep(5); });
    row("Scale.HeightMax", [](TestMeter &m) { m.Scale()->setHeightMax(10); });
    row("Scale.HeightMin", [](TestMeter &m) { m.Scale()->setHeightMin(5); });
    row("Scale.Visible", [](TestMeter &m) { m.Scale()->setVisible(false); });
    // The bands' and markers'.
    row("Region1.Color", [](TestMeter &m) { m.Region1()->setColor(clOlive); });
    row("Region1.ToValue", [](TestMeter &m) { m.Region1()->setToValue(95); });
    row("Region2.FromValue", [](TestMeter &m) { m.Region2()->setFromValue(70); });
    row("Region3.Visible", [](TestMeter &m) { m.Region3()->setVisible(false); });
    row("Value.Value", [](TestMeter &m) { m.Value()->setValue(47); });
    row("Value.Color", [](TestMeter &m) { m.Value()->setColor(clWhite); });
    row("Value.Visible", [](TestMeter &m) { m.Value()->setVisible(false); });
    row("PeakMax.Shape", [](TestMeter &m) { m.PeakMax()->setShape(voBitmap); });
    row("PeakMin.Bitmap", [](TestMeter &m) {
        // A size other than the 6 x 9 of the default bitmap, so that the place of the picture
        // changes along with its content.
        QImage bitmap(4, 7, QImage::Format_RGB32);
        bitmap.fill(toQRgb(clWhite));
        bitmap.setPixel(1, 3, toQRgb(clRed));
        m.PeakMin()->setBitmap(bitmap);
    });
    row("everything at once", [](TestMeter &m) {
        m.setColor(clGray);
        m.setCaption(QStringLiteral("W"));
        m.Scale()->setMax(140);
        m.Scale()->setPosition(voAfter);
        m.Region1()->setToValue(125);
        m.Value()->setValue(125);
    });
}

// A meter painted, changed and painted again shows what a meter given its final properties and
// painted once from scratch shows: a property the kept scale layer depends on and its key leaves
// out fails here.
void TestMeterPaint::changedMeterPaintsAsAFreshOne()
{
    QFETCH(MeterChange, change);
    // A guard rather than a last statement, because a failing comparison returns from the function
    // early and one of the rows changes the default locale.
    const auto resetLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    // Shown on a background of its own, for the transparent meter.
    QWidget window;
    window.resize(400, 400);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    window.setPalette(palette);
    auto *changed = new TestMeter(&window);
    setUpEverything(*changed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This first paint gives the meter something to keep; without it the later change would meet a
    // meter as new as the one it is compared with.
    changed->Paint();
    // The caption and the bands move a few times first, as they do in the window.
    changed->setCaption(QStringLiteral("dB SPL / 10 m"));
    changed->Region1()->setToValue(65);
    changed->Paint();
    // Caption and band go back to their first values, so the change under test is the only lasting
    // difference from setUpEverything.
    changed->setCaption(QStringLiteral("dB SPL / 3 m"));
    changed->Region1()->setToValue(85);
    changed->Paint();
    change(*changed);
    changed->Paint();
    // A paint event takes a transparent meter's background anew.
    changed->update();
    // Delivers the paint event that update() has only queued. The Paint call after it then works
    // with the background taken in that event.
    QCoreApplication::processEvents();
    changed->Paint();

    // Lives to the end of the function and is created only after the changed meter's own Paint
    // calls. Created earlier, it would cover those too, and the comparison would no longer test
    // what a meter keeps between paints.
    const PaintFromScratch scratch;
    auto *fresh = new TestMeter(&window);
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden widget receives no paint event.
    fresh->show();
    setUpEverything(*fresh);
    change(*fresh);
    fresh->update();
    QCoreApplication::processEvents();
    fresh->Paint();
    // Checked before the pictures, so that a wrong size is reported as such and not as a general
    // difference between images.
    QCOMPARE(fresh->size(), changed->size());
    QCOMPARE(changed->image(), fresh->image());
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMeterPaint)
#include "tst_meter_paint.moc"
