#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The arithmetic of the vertical track bar, apart from any window: tick count, the mapping between
// a distance from the bottom of the track and a value, snapping and the results of keys and clicks.
namespace wtd::trackbar {

struct Range
{
    double minimum = 0;
    double maximum = 100;
    double step = 10;
};

enum class Key { Up, Right, Down, Left, Home, End };

// More ticks than this could not be told apart on any screen; the cap also keeps the count an int.
constexpr int maxTickCount = 10000;

// Number of tick intervals: (maximum - minimum) / step rounded to the nearest integer, at least 1.
// There are tickCount() + 1 ticks, spread evenly from the bottom to the top of the track.
int tickCount(const Range &r);

// Value of tick k (k = 0 at the bottom): minimum + k * step, whatever the count's rounding left
// over.
double tickValue(const Range &r, int k);

// Label of tick k: its value through the printf-like `format` ("%g W"), in `locale`.
QString tickLabel(const Range &r, int k, const QString &format, const QLocale &locale);

// Value of a point `fromBottom` pixels above the bottom of a track `length` pixels long. Not
// clamped.
double valueAt(double fromBottom, double length, const Range &r);

// Distance from the bottom of the track at which `value` sits, clamped to [0, length].
double distanceOf(double value, double length, const Range &r);

// The nearest multiple of step (halves to the even neighbour) when `value` lies within +/- margin
// of it; otherwise `value` unchanged.
double snapToStep(double value, double step, double margin);

double clampToRange(double value, const Range &r);

// Position for a drag with the pointer `fromBottom` pixels above the bottom of the track: mapped,
// snapped when `snap` is on, then clamped.
double dragPosition(double fromBottom, double length, const Range &r, bool snap, double margin);

// Whether a write of x may replace `position`: finite, inside [minimum, maximum] and different.
bool acceptsPosition(double x, double position, const Range &r);

// Result of a key, or nothing when it would leave the range or not move.
std::optional<double> keyResult(Key key, double position, const Range &r);

// Result of a click on the track above (`up`) or below the thumb, or nothing when it would leave
// the range or not move.
std::optional<double> clickResult(bool up, double position, const Range &r);

} // namespace wtd::trackbar
