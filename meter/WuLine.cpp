/*
 * Draws a line by splitting each step's color between the two pixels nearest to it, weighted by
 * closeness. The endpoints are put in a common orientation first, then both ends are plotted with
 * reduced weight, and the columns between them follow. Each pixel is read back and mixed, so the
 * result depends on what the canvas already holds.
 */
#include "meter/WuLine.h"

#include "meter/MeterCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wtd {

void DrawWuLine(MeterCanvas &canvas, int width, int height, double x0, double y0, double x1,
                double y1, TColor color)
{
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const auto fpart = [](double v) { return v - std::floor(v); };
    // A steep line is walked along y with its coordinates swapped, which keeps the slope within ±1
    // and leaves no gaps; plot swaps them back.
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Coincident endpoints give no direction; the line is then taken as level.
    const double gradient = x1 == x0 ? 0.0 : (y1 - y0) / (x1 - x0);

    const auto plot = [&](double a, double b, double c) {
        const double x = steep ? b : a, y = steep ? a : b;
        // Tested before the conversion to int, which would turn -0.5 into 0 and is undefined for
        // huge values.
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        const int xi = int(x), yi = int(y);
        const TColor old = canvas.pixel(xi, yi);
        const auto blend = [c](int from, int to) {
            // Coverage c weighs the new color: from 200 to 100 at c = 0.25 gives 175.
            const long double v = static_cast<long double>(from) * (1 - static_cast<long double>(c))
                + static_cast<long double>(to) * c;
            return int(std::clamp(std::nearbyint(v), 0.0L, 255.0L));
        };
        canvas.setPixel(xi, yi,
                        tcolorFromRgb(blend(redOf(old), redOf(color)),
                                      blend(greenOf(old), greenOf(color)),
                                      blend(blueOf(old), blueOf(color))));
    };

    double xend = std::nearbyint(x0);
    double yend = y0 + gradient * (xend - x0);
    // The share of the end column the line covers: a whole x0 such as 10 gives 1 - 0.5, so that
    // end is drawn at half strength.
    double xgap = 1 - fpart(x0 + 0.5);
    const double xpxl1 = xend;
    const double ypxl1 = std::floor(yend);
    plot(xpxl1, ypxl1, (1 - fpart(yend)) * xgap);
    plot(xpxl1, ypxl1 + 1, fpart(yend) * xgap);
    double intery = yend + gradient;
    // Kept because yend is reused for the far end, while the skip below still needs the height at
    // the start.
    const double yend1 = yend;

    xend = std::nearbyint(x1);
    yend = y1 + gradient * (xend - x1);
    xgap = fpart(x1 + 0.5);
    const double xpxl2 = xend;
    const double ypxl2 = std::floor(yend);
    plot(xpxl2, ypxl2, (1 - fpart(yend)) * xgap);
    plot(xpxl2, ypxl2 + 1, fpart(yend) * xgap);

    // Columns past the far bound touch nothing; a start far before the near bound is skipped ahead.
    const double bound = steep ? height : width;
    const double last = std::min(xpxl2 - 1, bound - 1);
    double x = xpxl1 + 1;
    constexpr double skipAhead = 65536;
    // Stepping from a very distant start would take extremely long, and beyond 2^53 adding 1 no
    // longer changes a double. The height is recomputed for the new column.
    if (x < -skipAhead) {
        x = -skipAhead;
        intery = yend1 + gradient * (x - xpxl1);
    }
    for (; x <= last; ++x) {
        const double fy = std::floor(intery);
        // The two weights add up to 1: at 4.25, row 4 gets 0.75 and row 5 gets 0.25.
        plot(x, fy, 1 - fpart(intery));
        plot(x, fy + 1, fpart(intery));
        intery += gradient;
    }
}

} // namespace wtd
