#pragma once

#include "core/Colors.h"

namespace wtd {

class MeterCanvas;

// Xiaolin Wu's anti-aliased line, blended pixel by pixel into the canvas; only pixels with
// 0 <= x < width and 0 <= y < height are touched.
void DrawWuLine(MeterCanvas &canvas, int width, int height, double x0, double y0, double x1,
                double y1, TColor color);

} // namespace wtd
