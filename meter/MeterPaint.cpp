// The meter's paint steps. Each works in axis coordinates (along the axis, across it) and maps them
// to the image once, through an AxisMap, so one body serves both directions.

#include "meter/vrLineMeter.h"

#include "core/PaintCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wtd {

void TvrLineMeter::CalcMeterRect()
{
    const AxisMap ax = axisMap();
    const QPoint size = axisSize(ax);
    const std::int64_t offset = FScale->Foffset, hmin = FScale->FHeightMin;
    const std::int64_t axis = size.y() / 2;
    const QPoint start =
        ax.point(saturate(offset), saturate(FScale->FPosition == voAfter ? axis - hmin : axis));
    const QPoint extent = ax.point(saturate(size.x() - 2 * offset), saturate(hmin));
    meterLeft = start.x();
    meterTop = start.y();
    meterWidth = extent.x();
    meterHeight = extent.y();
}

int TvrLineMeter::ValueToPixel(double value)
{
    const AxisMap ax = axisMap();
    const int atMin = barStart(ax).x();
    const int atMax = saturate(std::int64_t(atMin) + barSize(ax).x());
    return MapValue(atMax, atMin, FScale->FScaleType == voLinear, FScale->FMax, FScale->FMin,
                    value);
}

int TvrLineMeter::positionOf(double value)
{
    if (FDirection == voVertical)
        return saturate(std::int64_t(meterTop) + meterHeight + FScale->Foffset
                        - ValueToPixel(value));
    return ValueToPixel(value);
}

int TvrLineMeter::barLength() const
{
    return std::abs(barSize(axisMap()).x());
}

void TvrLineMeter::beginText()
{
    TheRect = {0, 0, width(), height()};
    DestCanvas->setBrushClear();
    DestCanvas->setFont(font(), FFontColor);
}

void TvrLineMeter::drawTextInRect(const QString &text)
{
    DrawStyle = MeterCanvas::dtSingleLine | MeterCanvas::dtBottom | MeterCanvas::dtNoPrefix
        | MeterCanvas::dtLeft;
    const QRect r(TheRect.Left, TheRect.Top, saturate(std::int64_t(TheRect.Right) - TheRect.Left),
                  saturate(std::int64_t(TheRect.Bottom) - TheRect.Top));
    DestCanvas->textRect(r, text, DrawStyle);
}

void TvrLineMeter::DrawCaption()
{
    if (!FShowCaption)
        return;
    beginText();
    const int tw = DestCanvas->textWidth(FCaption);
    const int th = DestCanvas->textHeight(FCaption);
    TheRect.Left = width() / 2 - tw / 2;
    TheRect.Top = 0;
    TheRect.Bottom = th;
    drawTextInRect(FCaption);
}

// Places a scale label across the axis by Position, HeightMax pixels off it, and centred along it
// on `along` (the tick's row or column), then draws it. With `anchorEnd` the label is placed by its
// far edge along the axis instead of its near one: a vertical Min label hangs from its bottom edge,
// so with an odd text height it sits one pixel higher than the rest.
void TvrLineMeter::drawScaleLabel(const QString &text, std::int64_t along, bool anchorEnd)
{
    const AxisMap ax = axisMap();
    const int th = DestCanvas->textHeight(text);
    const QPoint extent = ax.orient(QPoint(DestCanvas->textWidth(text), th));
    const std::int64_t alongSize = extent.x(), acrossSize = extent.y();
    const std::int64_t axis = axisSize(ax).y() / 2, hmax = FScale->FHeightMax;
    const std::int64_t alongStart =
        anchorEnd ? along + alongSize / 2 - alongSize : along - alongSize / 2;
    const std::int64_t acrossStart =
        FScale->FPosition == voAfter ? axis - hmax - acrossSize : axis + hmax;
    const QPoint topLeft = ax.point(saturate(alongStart), saturate(acrossStart));
    TheRect.Left = topLeft.x();
    TheRect.Top = topLeft.y();
    TheRect.Bottom = saturate(std::int64_t(TheRect.Top) + th);
    drawTextInRect(text);
}

void TvrLineMeter::DrawMinLabel()
{
    if (!FScale->FVisible)
        return;
    beginText();
    const AxisMap ax = axisMap();
    // Min's end of the axis lies Offset pixels from the start, as ValueToPixel counts.
    drawScaleLabel(FormatScaleValue(FScale->FMin), ax.imageAlong(FScale->Foffset), ax.vertical);
}

void TvrLineMeter::DrawMaxLabel()
{
    if (!FScale->FVisible)
        return;
    beginText();
    const AxisMap ax = axisMap();
    // Max's end lies Offset pixels before the far end.
    drawScaleLabel(FormatScaleValue(FScale->FMax),
                   ax.imageAlong(std::int64_t(axisSize(ax).x()) - FScale->Foffset), false);
}

void TvrLineMeter::DrawStepLabels()
{
    if (!FScale->FVisible)
        return;
    beginText();
    const AxisMap ax = axisMap();
    const int nBig = std::max(tickCount(FScale->FMax, FScale->FMin, FScale->FStep), 0);
    const auto pixelOf = [this](int k) {
        return ValueToPixel(stepValue(FScale->FMin, k, FScale->FStep));
    };
    const auto draw = [&](int k, int p) {
        const double v = stepValue(FScale->FMin, k, FScale->FStep);
        drawScaleLabel(FormatScaleValue(v), ax.imageAlong(p), false);
    };
    if (nBig - 1 <= kMaxStepLabelsDrawn) {
        for (int k = 1; k < nBig; ++k)
            draw(k, pixelOf(k));
    } else {
        forEachTick(nBig - 1, barLength(), pixelOf, draw);
    }
}

void TvrLineMeter::DrawTicks()
{
    if (!FScale->FVisible)
        return;
    const AxisMap ax = axisMap();
    MeterCanvas &c = *DestCanvas;
    c.setPenWidth(1);
    c.setPenColor(FScale->FColor);
    const std::int64_t s = FScale->FPosition == voAfter ? -1 : 1;
    const std::int64_t length = axisSize(ax).x(), offset = FScale->Foffset,
                       hmax = FScale->FHeightMax, hmin = FScale->FHeightMin;
    const int axis = saturate(axisSize(ax).y() / 2);
    // A negative count (a reversed range) draws no tick, like a zero one.
    const int smallLast =
        std::max(tickCount(FScale->FMax, FScale->FMin, FScale->FSmallStep), 0) - 1;
    const int bigLast = std::max(tickCount(FScale->FMax, FScale->FMin, FScale->FStep), 0) - 1;
    const int bar = barLength();

    // One tick: from the axis at `along`, `size` pixels toward the scale's side.
    const auto tick = [&](std::int64_t along, std::int64_t size) {
        const int a = saturate(along);
        c.line(ax.point(a, axis), ax.point(a, saturate(axis + s * size)));
    };
    const struct
    {
        double step;
        int last;
        std::int64_t size;
    } series[] = {{FScale->FSmallStep, smallLast, hmin}, {FScale->FStep, bigLast, hmax}};

    c.line(ax.point(saturate(offset), axis), ax.point(saturate(length - offset), axis));
    tick(ax.imageAlong(offset), hmax); // Min's end
    for (const auto &ticks : series) {
        const auto pixelOf = [this, step = ticks.step](int k) {
            return ValueToPixel(stepValue(FScale->FMin, k, step));
        };
        forEachTick(ticks.last, bar, pixelOf,
                    [&](int, int p) { tick(ax.imageAlong(p), ticks.size); });
    }
    tick(ax.imageAlong(length - offset), hmax); // Max's end
}

QString TvrLineMeter::FormatScaleValue(double value)
{
    const QLocale locale;
    if (paintFromScratch())
        return formatScaleLabel(value, FScale->Fdecimals, FScale->FFormatText, locale);
    if (m_labelDecimals != FScale->Fdecimals || m_labelPattern != FScale->FFormatText
        || m_labelLocale != locale || m_labels.size() > 256) {
        m_labels.clear();
        m_labelDecimals = FScale->Fdecimals;
        m_labelPattern = FScale->FFormatText;
        m_labelLocale = locale;
    }
    auto it = m_labels.constFind(value);
    if (it == m_labels.constEnd())
        it = m_labels.insert(
            value, formatScaleLabel(value, FScale->Fdecimals, FScale->FFormatText, locale));
    return *it;
}

void TvrLineMeter::DrawRegions()
{
    if (!FShowRegions)
        return;
    for (TvrRegion *region : {FRegion1, FRegion2, FRegion3}) {
        if (region->FVisible)
            DrawRegion(region);
    }
}

void TvrLineMeter::DrawRegion(TvrRegion *region)
{
    const AxisMap ax = axisMap();
    const int across = barStart(ax).y();
    const QPoint from = ax.point(positionOf(region->FFromValue), across);
    const QPoint to =
        ax.point(positionOf(region->FToValue), saturate(std::int64_t(across) + barSize(ax).y()));
    DestCanvas->setBrushColor(region->FColor);
    DestCanvas->fillRect(from.x(), from.y(), to.x(), to.y());
}

void TvrLineMeter::DrawIndicators()
{
    for (TVrLiniarIndicator *indicator : {FSetPoint, FPeakMin, FPeakMax, FValue}) {
        if (indicator->FVisible)
            DrawIndicator(indicator);
    }
}

void TvrLineMeter::DrawIndicator(TVrLiniarIndicator *indicator)
{
    const AxisMap ax = axisMap();
    MeterCanvas &c = *DestCanvas;
    const bool after = FScale->FPosition == voAfter;
    const std::int64_t q = positionOf(indicator->FValue);
    const std::int64_t h = FScale->FHeightMin;
    // The bar's edge on the axis; markers reach HeightMin pixels to either side of it.
    const std::int64_t e = barStart(ax).y() + (after ? h : 0);
    switch (indicator->FShape) {
    case voLine:
        c.setPenColor(indicator->FColor);
        c.line(ax.point(int(q), saturate(e - h)), ax.point(int(q), saturate(e + h)));
        break;
    case voBitmap: {
        const QImage &bmp = indicator->drawBitmap();
        const std::int64_t alongSize = ax.orient(QPoint(bmp.width(), bmp.height())).x();
        const QPoint at = ax.point(saturate(q - alongSize / 2), saturate(after ? e + h : e - h));
        // On the After side the picture is mirrored across the axis.
        const QPoint mirror = ax.orient(QPoint(0, after));
        c.drawBitmap(at.x(), at.y(), bmp, indicator->transparentColor(), mirror.x(), mirror.y());
        break;
    }
    case voTriangle: {
        c.setBrushColor(indicator->FColor);
        c.setPenColor(FAntiAlias ? indicator->FColor : FScale->FColor);
        const int tip = saturate(after ? e - h : e + h);
        const int base = saturate(after ? e + h : e - h);
        const QPoint v[3] = {ax.point(int(q), tip), ax.point(saturate(q - 5), base),
                             ax.point(saturate(q + 5), base)};
        c.polygon(v, 3);
        if (FAntiAlias) {
            // At the device resolution, between the scaled corners.
            for (int i = 0; i < 3; ++i) {
                const QPoint a = c.toDevice(v[i]), b = c.toDevice(v[(i + 1) % 3]);
                DrawWuLine(c, c.toDevice(width()), c.toDevice(height()), a.x(), a.y(), b.x(), b.y(),
                           FScale->FColor);
            }
        }
        break;
    }
    }
}

} // namespace wtd
