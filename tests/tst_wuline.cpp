#include "meter/vrLineMeter.h"

#include <QtTest>

using namespace wtd;

namespace {

using Pixels = QList<QPair<QPoint, TColor>>;

} // namespace

class TestWuLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void line_data();
    void line();
    void blendsOverWhatIsThere();
    void clipsPixelByPixel();
    void coincidentEndpoints();
};

void TestWuLine::line_data()
{
    QTest::addColumn<QRectF>("ends"); // (x0, y0) and (x1, y1) as left/top and right/bottom
    QTest::addColumn<TColor>("color");
    QTest::addColumn<Pixels>("expected"); // every pixel that is not black afterwards
    const auto red = [](int v) { return tcolorFromRgb(v, 0, 0); };
    const auto grey = [](int v) { return tcolorFromRgb(v, v, v); };

    const Pixels level = {{{0, 0}, red(128)},
                          {{1, 0}, red(255)},
                          {{2, 0}, red(255)},
                          {{3, 0}, red(255)},
                          {{4, 0}, red(128)}};
    QTest::newRow("level") << QRectF(QPointF(0, 0), QPointF(4, 0)) << clRed << level;
    QTest::newRow("level reversed") << QRectF(QPointF(4, 0), QPointF(0, 0)) << clRed << level;
    QTest::newRow("steep") << QRectF(QPointF(2, 0), QPointF(2, 3)) << clRed
                           << Pixels {{{2, 0}, red(128)},
                                      {{2, 1}, red(255)},
                                      {{2, 2}, red(255)},
                                      {{2, 3}, red(128)}};
    QTest::newRow("45 degrees is shallow")
        << QRectF(QPointF(0, 0), QPointF(3, 3)) << clRed
        << Pixels {{{0, 0}, red(128)}, {{1, 1}, red(255)}, {{2, 2}, red(255)}, {{3, 3}, red(128)}};
    QTest::newRow("fractional ends")
        << QRectF(QPointF(0.5, 0.25), QPointF(3.5, 0.25)) << clWhite
        << Pixels {{{0, 0}, grey(191)}, {{1, 0}, grey(191)}, {{2, 0}, grey(191)},
                   {{3, 0}, grey(191)}, {{0, 1}, grey(64)},  {{1, 1}, grey(64)},
                   {{2, 1}, grey(64)},  {{3, 1}, grey(64)}};
    QTest::newRow("row above the canvas")
        << QRectF(QPointF(0, -0.25), QPointF(6, -0.25)) << clRed
        << Pixels {{{0, 0}, red(96)},  {{1, 0}, red(191)}, {{2, 0}, red(191)}, {{3, 0}, red(191)},
                   {{4, 0}, red(191)}, {{5, 0}, red(191)}, {{6, 0}, red(96)}};
}

void TestWuLine::line()
{
    QFETCH(QRectF, ends);
    QFETCH(TColor, color);
    QFETCH(Pixels, expected);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(toQRgb(clBlack));
    MeterCanvas canvas(&image);
    DrawWuLine(canvas, 8, 6, ends.left(), ends.top(), ends.right(), ends.bottom(), color);
    QImage want(8, 6, QImage::Format_RGB32);
    want.fill(toQRgb(clBlack));
    for (const auto &[p, c] : expected)
        want.setPixel(p, toQRgb(c));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (image.pixel(x, y) != want.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, want %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y) & 0xFFFFFF, 6, 16)
                                     .arg(want.pixel(x, y) & 0xFFFFFF, 6, 16)));
        }
    }
}

// Each plot reads what is there: the endpoint blended twice over grey gives the mixed value.
void TestWuLine::blendsOverWhatIsThere()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(qRgb(100, 50, 200));
    MeterCanvas canvas(&image);
    DrawWuLine(canvas, 4, 2, 0, 0, 3, 0, tcolorFromRgb(0, 255, 0));
    // Endpoint at 0.5: 100 → 50, 50 → 152.5 → 152 (halves to even), 200 → 100.
    QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, qRgb(50, 152, 100) & 0xFFFFFF);
    QCOMPARE(image.pixel(1, 0) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
    QCOMPARE(image.pixel(0, 1) & 0xFFFFFF, qRgb(100, 50, 200) & 0xFFFFFF);
    // A second line over the same pixel blends again.
    DrawWuLine(canvas, 4, 2, 0, 0, 0, 1, tcolorFromRgb(0, 0, 0));
    QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, qRgb(25, 76, 50) & 0xFFFFFF);
}

void TestWuLine::clipsPixelByPixel()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(toQRgb(clBlack));
    MeterCanvas canvas(&image);
    // Bounds smaller than the image: nothing outside 5 x 5 changes.
    DrawWuLine(canvas, 5, 5, -20, 2, 30, 7, clWhite);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            QCOMPARE(image.pixel(x, y), toQRgb(clBlack));
    for (int y = 5; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(image.pixel(x, y), toQRgb(clBlack));
    // The inside matches the same line drawn on a large canvas.
    QImage big(60, 20, QImage::Format_RGB32);
    big.fill(toQRgb(clBlack));
    MeterCanvas bigCanvas(&big);
    DrawWuLine(bigCanvas, 60, 20, 0, 2, 50, 7, clWhite);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(image.pixel(x, y), big.pixel(x + 20, y));
    // Far-away lines finish.
    DrawWuLine(canvas, 5, 5, -1e12, 1, 1e12, 2, clWhite);
    DrawWuLine(canvas, 5, 5, 1, -1e12, 2, 1e12, clWhite);
}

void TestWuLine::coincidentEndpoints()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(toQRgb(clBlack));
    MeterCanvas canvas(&image);
    DrawWuLine(canvas, 4, 4, 1, 1, 1, 1, clWhite);
    DrawWuLine(canvas, 4, 4, qQNaN(), 1, 1, 1, clWhite);
    // Both endpoints land on (1, 1) at half intensity each: 128, then 191.5 → 192.
    QCOMPARE(image.pixel(1, 1) & 0xFFFFFF, qRgb(192, 192, 192) & 0xFFFFFF);
}

QTEST_MAIN(TestWuLine)
#include "tst_wuline.moc"
