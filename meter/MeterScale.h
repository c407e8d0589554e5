#pragma once

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdint>

// The meter's scale as plain arithmetic: where a value lands, how many ticks fit, what a label
// reads. No widget state; the paint steps pass in what they need.

// Pixel position of Value between PixelAtMin and PixelAtMax, linear or logarithmic, clamped to the
// ends; 0 when Max equals Min. Formed in extended precision, rounded halves to even.
int MapValue(int PixelAtMax, int PixelAtMin, bool Linear, double Max, double Min, double Value);

namespace wtd {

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

// A scale value as the meter writes it: fixed point with `decimals` digits after rounding to 8
// significant digits; scientific ("d.dddddddE+x") when more than 8 integer digits are needed.
QString formatScaleNumber(double value, int decimals, const QLocale &locale = QLocale());

// The label text: formatScaleNumber put into `pattern` at "%s"; empty for a value that is not
// finite.
QString formatScaleLabel(double value, int decimals, const QString &pattern,
                         const QLocale &locale = QLocale());

} // namespace wtd
