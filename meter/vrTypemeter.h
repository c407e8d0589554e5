#pragma once

#include <cstdint>

namespace wtd {

// The meter's enumerations; each is stored in one byte, ordinals from 0 in the order given.

// Orientation of the axis: vertical has Min at the bottom, horizontal has Min at the left.
enum TVrDirection : std::uint8_t { voVertical, voHorizontal };

// Side of the axis holding ticks, labels and the bar: voAfter is left of a vertical axis and above
// a horizontal one, voBefore right of it and below it.
enum TVrPosition : std::uint8_t { voAfter, voBefore };

enum TvrIndicatorShape : std::uint8_t { voLine, voBitmap, voTriangle };

enum TVrScaleType : std::uint8_t { voLinear, voLogarithmic };

} // namespace wtd
