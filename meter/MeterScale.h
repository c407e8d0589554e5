#pragma once

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdint>

// The meter's scale as plain arithmetic: where a value lands, how many ticks fit, what a label
// reads. No widget state; the paint steps pass in what they need.

namespace wtd {

// Pixel position of Value between PixelAtMin and PixelAtMax, linear or logarithmic, clamped to the
// ends; 0 when Max equals Min. Formed in extended precision, rounded halves to even.
int MapValue(int PixelAtMax, int PixelAtMin, bool Linear, double Max, double Min, double Value);

// Pixel coordinates are kept within ±2^28: far outside any image, yet a sum of a few of them cannot
// overflow, whatever Offset or HeightMax hold.
constexpr std::int64_t pixelLimit = std::int64_t(1) << 28;

inline int saturate(std::int64_t pixel)
{
    return int(std::clamp(pixel, -pixelLimit, pixelLimit));
}

// (Max − Min) / step in extended precision, truncated toward zero; 0 when the quotient is not a
// number or outside the int range.
int tickCount(double Max, double Min, double step);

// The tick or label value Min + k × step, formed in extended precision.
inline double stepValue(double min, int k, double step)
{
    return double(static_cast<long double>(min) + static_cast<long double>(k) * step);
}

// Calls draw(k, p) for the ticks k = 1..last at pixel p = pixelOf(k); nothing when last < 1. A
// scale with more ticks than the bar has pixels calls it once per distinct pixel only (for the
// first tick there), which draws what drawing every tick would: pixelOf is monotonic in k, so the
// ticks sharing a pixel are adjacent, and a galloping search steps over each such run in a few
// calls.
template<typename PixelOf, typename Draw>
void forEachTick(int last, int barLength, PixelOf pixelOf, Draw draw)
{
    if (last <= barLength) {
        for (int k = 1; k <= last; ++k)
            draw(k, pixelOf(k));
        return;
    }
    int k = 1;
    while (k <= last) {
        const int p = pixelOf(k);
        draw(k, p);
        // The run of p is [k, lo]; hi is the first tick known to lie elsewhere (or last + 1).
        int lo = k, hi = last + 1;
        for (std::int64_t stride = 1;; stride *= 2) {
            const std::int64_t next = lo + stride;
            if (next > last)
                break;
            if (pixelOf(int(next)) != p) {
                hi = int(next);
                break;
            }
            lo = int(next);
        }
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            if (pixelOf(mid) == p)
                lo = mid;
            else
                hi = mid;
        }
        k = lo + 1;
    }
}

// Step labels drawn one by one, each in order, up to this many: their texts differ, so unlike the
// ticks a label sharing its pixel with another still adds ink of its own. With the Min and Max
// labels they stay within the meter's caches of 256 texts, so a repaint renders no text again.
// Beyond it (a scale nobody can read) the labels are thinned as the ticks are: one per pixel, the
// first there, which keeps a paint's time bounded.
inline constexpr int kMaxStepLabelsDrawn = 250;

// A scale value as the meter writes it: fixed point with `decimals` digits after rounding to 8
// significant digits; scientific ("d.dddddddE+x") when more than 8 integer digits are needed.
// ASCII digits and sign with the locale's decimal separator, like every number the program writes.
QString formatScaleNumber(double value, int decimals, const QLocale &locale = QLocale());

// The label text: formatScaleNumber put into `pattern` at "%s"; empty for a value that is not
// finite.
QString formatScaleLabel(double value, int decimals, const QString &pattern,
                         const QLocale &locale = QLocale());

} // namespace wtd
