/*
 * Decides whether a kept picture of the scale still matches a meter and puts parts of it back into
 * a paint image. key() condenses the meter's state into one comparable value, which is checked
 * against the stored key. copyTo() restores whole areas of the layer, while overlayTicks()
 * rewrites only the runs that the last collectTicks() gathered.
 */
#include "meter/MeterLayers.h"

#include "meter/vrLineMeter.h"

#include <algorithm>
#include <cstring>

namespace wtd {

MeterLayers::Key MeterLayers::key(const TvrLineMeter &meter)
{
    Key k;
    k.size = meter.imageSize();
    k.ratio = meter.devicePixelRatio();
    k.background = meter.isTransparent() ? meter.m_background.cacheKey() : 0;
    k.color = meter.color();
    k.fontColor = meter.fontColor();
    k.font = meter.font();
    k.locale = QLocale();
    // A hidden caption is keyed as empty, so changing its text leaves the keys equal.
    k.caption = meter.isShowCaption() ? meter.caption() : QString();
    k.showCaption = meter.isShowCaption();
    k.direction = meter.direction();
    const TvrLineMeterScale &s = *meter.Scale();
    k.scaleColor = s.color();
    k.scaleType = s.scaleType();
    k.step = s.step();
    k.smallStep = s.smallStep();
    k.max = s.max();
    k.min = s.min();
    k.formatText = s.formatText();
    k.offset = s.offset();
    k.heightMax = s.heightMax();
    k.heightMin = s.heightMin();
    k.visible = s.isVisible();
    k.position = s.position();
    k.decimals = s.decimals();
    return k;
}

bool MeterLayers::differsInCaptionOnly(const Key &key) const
{
    if (m_layer.isNull() || key == m_key || m_layer.size() != key.size || !key.showCaption
        || !m_key.showCaption)
        return false;
    // With the stored caption borrowed, the full comparison ignores that one field; another
    // difference, such as a new font, still gives false.
    Key sameCaption = key;
    sameCaption.caption = m_key.caption;
    return sameCaption == m_key;
}

void MeterLayers::collectTicks(const QImage &ticks)
{
    m_tickRuns.clear();
    for (int y = 0; y < ticks.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(ticks.constScanLine(y));
        for (int x = 0; x < ticks.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            // A change of color ends a run too: a row of clear, A, A, B gives 1 to 3 in A and 3 to
            // 4 in B.
            int end = x + 1;
            while (end < ticks.width() && row[end] == row[x])
                ++end;
            m_tickRuns.push_back({y, x, end, row[x]});
            x = end;
        }
    }
}

void MeterLayers::overlayTicks(QImage &image, const QRect &area) const
{
    for (const TickRun &run : m_tickRuns) {
        if (run.y < area.top() || run.y > area.bottom())
            continue;
        const int left = std::max(run.left, area.left());
        // QRect::right() is inclusive, run ends are not: an area at left 10, width 5 cuts a run 12
        // to 20 down to 12 to 15.
        const int right = std::min(run.right, area.right() + 1);
        if (left >= right)
            continue;
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(run.y));
        std::fill(row + left, row + right, run.color);
    }
}

// Nothing is clipped here, so the area must lie within both images. Their strides may differ.
void MeterLayers::copyTo(QImage &image, const QRect &area) const
{
    const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
    const qsizetype stride = image.bytesPerLine(), from = m_layer.bytesPerLine();
    const qsizetype left = qsizetype(area.left()) * qsizetype(sizeof(QRgb));
    uchar *d = image.bits() + area.top() * stride + left;
    const uchar *s = m_layer.constBits() + area.top() * from + left;
    for (int y = area.top(); y <= area.bottom(); ++y, d += stride, s += from)
        std::memcpy(d, s, rowBytes);
}

} // namespace wtd
