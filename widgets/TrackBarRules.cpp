#include "widgets/TrackBarRules.h"

#include "core/Format.h"

#include <algorithm>
#include <cmath>

namespace wtd::trackbar {

int tickCount(const Range &r)
{
    const double ratio = std::nearbyint((r.maximum - r.minimum) / r.step);
    if (!(ratio >= 1)) // also NaN
        return 1;
    return ratio > maxTickCount ? maxTickCount : int(ratio);
}

double tickValue(const Range &r, int k)
{
    return r.minimum + k * r.step;
}

QString tickLabel(const Range &r, int k, const QString &format, const QLocale &locale)
{
    return wtd::format(format, {tickValue(r, k)}, locale);
}

double valueAt(double fromBottom, double length, const Range &r)
{
    if (!(length > 0))
        return r.minimum;
    return r.minimum + fromBottom / length * (r.maximum - r.minimum);
}

double distanceOf(double value, double length, const Range &r)
{
    const double span = r.maximum - r.minimum;
    if (!(span > 0) || !(length > 0))
        return 0;
    const double d = (value - r.minimum) / span * length;
    if (!(d >= 0))
        return 0;
    return std::min(d, length);
}

double snapToStep(double value, double step, double margin)
{
    if (!(step > 0))
        return value;
    const double multiple = std::nearbyint(value / step) * step;
    return std::fabs(value - multiple) <= margin ? multiple : value;
}

double clampToRange(double value, const Range &r)
{
    if (value > r.maximum)
        return r.maximum;
    if (value < r.minimum)
        return r.minimum;
    return value;
}

double dragPosition(double fromBottom, double length, const Range &r, bool snap, double margin)
{
    double v = valueAt(fromBottom, length, r);
    if (snap)
        v = snapToStep(v, r.step, margin);
    return clampToRange(v, r);
}

bool acceptsPosition(double x, double position, const Range &r)
{
    return std::isfinite(x) && x != position && x >= r.minimum && x <= r.maximum;
}

std::optional<double> keyResult(Key key, double position, const Range &r)
{
    double x = position;
    switch (key) {
    case Key::Up:
    case Key::Right:
        x = position + r.step;
        break;
    case Key::Down:
    case Key::Left:
        x = position - r.step;
        break;
    case Key::Home:
        x = r.minimum;
        break;
    case Key::End:
        x = r.maximum;
        break;
    }
    if (!acceptsPosition(x, position, r))
        return std::nullopt;
    return x;
}

std::optional<double> clickResult(bool up, double position, const Range &r)
{
    return keyResult(up ? Key::Up : Key::Down, position, r);
}

} // namespace wtd::trackbar
