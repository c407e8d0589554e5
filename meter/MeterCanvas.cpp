#include "meter/MeterCanvas.h"

#include "core/PaintCache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace wtd {

namespace {

constexpr QRgb rgbOf(TColor c)
{
    return toQRgb(c);
}

} // namespace

MeterCanvas::MeterCanvas(QImage *image)
{
    setImage(image);
}

MeterCanvas::~MeterCanvas() = default;

void MeterCanvas::setImage(QImage *image, qreal scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    if (scale != m_scale) {
        m_scale = scale;
        m_lineWidth = std::max(1, int(std::lround(scale)));
        m_text.reset();
    }
    m_image = image;
    m_bits = nullptr;
    m_width = m_height = 0;
    m_stride = 0;
    if (!m_image || m_image->isNull())
        return;
    if (m_image->format() != QImage::Format_RGB32 && m_image->format() != QImage::Format_ARGB32)
        *m_image = m_image->convertToFormat(QImage::Format_RGB32);
    m_bits = m_image->bits(); // detaches a shared image before it is drawn on
    m_stride = m_image->bytesPerLine();
    m_width = m_image->width();
    m_height = m_image->height();
}

void MeterCanvas::setBrushColor(TColor color)
{
    m_brushColor = color;
    m_brushSolid = true;
}

void MeterCanvas::setFont(const QFont &font, TColor color)
{
    m_fontColor = color;
    if (m_text && font == m_font)
        return;
    m_font = font;
    m_text.reset();
}

void MeterCanvas::moveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
}

void MeterCanvas::lineTo(int x, int y)
{
    const QPoint from = m_penPos;
    m_penPos = QPoint(x, y);
    if (!m_bits)
        return;
    if (m_scale == 1) {
        deviceLine(from.x(), from.y(), x, y, 1);
        return;
    }
    if (from == m_penPos)
        return;
    if (from.x() == x || from.y() == y) {
        // The layout pixels the line covers, mapped as a rectangle of them would be, and one line
        // width thick across.
        const bool horizontal = from.y() == y;
        const std::int64_t a = horizontal ? from.x() : from.y(), b = horizontal ? x : y;
        const std::int64_t lo = a < b ? a : b + 1, hi = a < b ? b : a + 1;
        const std::int64_t across = device(horizontal ? y : x);
        const QRgb c = rgbOf(m_penColor);
        if (horizontal)
            fillDevice(device(lo), across, device(hi), across + m_lineWidth, c);
        else
            fillDevice(across, device(lo), across + m_lineWidth, device(hi), c);
        return;
    }
    deviceLine(device(from.x()), device(from.y()), device(x), device(y), m_lineWidth);
}

void MeterCanvas::deviceLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                             int thickness)
{
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy); // pixels drawn: 0 … n − 1
    if (n == 0)
        return;
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t minor0 = xMajor ? y0 : x0;
    const int majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t majorLimit = xMajor ? m_width : m_height;
    const std::int64_t minorLimit = xMajor ? m_height : m_width;
    const std::int64_t reach = thickness - 1; // how far a widened pixel reaches beyond its own

    // Only the steps whose major coordinate lies inside the image.
    std::int64_t first = 0, last = n - 1;
    if (majorSign > 0) {
        first = std::max(first, -reach - major0);
        last = std::min(last, majorLimit - 1 - major0);
    } else {
        first = std::max(first, major0 - (majorLimit - 1));
        last = std::min(last, major0 + reach);
    }
    const QRgb c = rgbOf(m_penColor);
    const std::int64_t absMinor = std::llabs(dMinor);
    const int minorSign = dMinor < 0 ? -1 : 1;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = major0 + majorSign * i;
        // Nearest minor position, halves away from the start point.
        const std::int64_t off = absMinor == 0 ? 0 : (2 * i * absMinor + n) / (2 * n);
        const std::int64_t minor = minor0 + minorSign * off;
        if (minor + reach < 0 || minor >= minorLimit)
            continue;
        if (thickness > 1) {
            const std::int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
            fillDevice(px, py, px + thickness, py + thickness, c);
        } else if (xMajor) {
            row(int(minor))[major] = c;
            touch(major, minor, major + 1, minor + 1);
        } else {
            row(int(major))[minor] = c;
            touch(minor, major, minor + 1, major + 1);
        }
    }
}

void MeterCanvas::fillDevice(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                             QRgb c)
{
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, m_width);
    y1 = std::min<std::int64_t>(y1, m_height);
    if (x0 >= x1 || y0 >= y1)
        return;
    touch(x0, y0, x1, y1);
    for (std::int64_t y = y0; y < y1; ++y)
        std::fill(row(int(y)) + x0, row(int(y)) + x1, c);
}

void MeterCanvas::touch(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    if (m_touched.isNull()) {
        m_touched = QRect(QPoint(int(x0), int(y0)), QPoint(int(x1) - 1, int(y1) - 1));
        return;
    }
    if (x0 < m_touched.left())
        m_touched.setLeft(int(x0));
    if (y0 < m_touched.top())
        m_touched.setTop(int(y0));
    if (x1 - 1 > m_touched.right())
        m_touched.setRight(int(x1) - 1);
    if (y1 - 1 > m_touched.bottom())
        m_touched.setBottom(int(y1) - 1);
}

void MeterCanvas::fillRect(int left, int top, int right, int bottom)
{
    if (!m_bits || left == right || top == bottom)
        return;
    std::int64_t x0 = left, x1 = right, y0 = top, y1 = bottom; // half-open ranges
    if (x0 > x1) {
        x0 = std::int64_t(right) + 1;
        x1 = std::int64_t(left) + 1;
    }
    if (y0 > y1) {
        y0 = std::int64_t(bottom) + 1;
        y1 = std::int64_t(top) + 1;
    }
    fillDevice(device(x0), device(y0), device(x1), device(y1), rgbOf(m_brushColor));
}

void MeterCanvas::polygon(const QPoint *points, int count)
{
    if (!m_bits || !points || count < 2)
        return;
    if (m_brushSolid && count >= 3) {
        // The interior at the device resolution, between the scaled vertices.
        std::vector<QPoint> scaled;
        if (m_scale != 1) {
            scaled.reserve(size_t(count));
            for (int i = 0; i < count; ++i)
                scaled.push_back(toDevice(points[i]));
        }
        const QPoint *const outline = points;
        if (!scaled.empty())
            points = scaled.data();
        int minY = points[0].y(), maxY = points[0].y();
        for (int i = 1; i < count; ++i) {
            minY = std::min(minY, points[i].y());
            maxY = std::max(maxY, points[i].y());
        }
        const int y0 = std::max(minY, 0);
        const int y1 = std::min<std::int64_t>(std::int64_t(maxY), m_height - 1);
        const QRgb c = rgbOf(m_brushColor);
        std::vector<double> xs;
        xs.reserve(size_t(count));
        for (int y = y0; y <= y1; ++y) {
            const double yc = y + 0.5;
            xs.clear();
            for (int i = 0; i < count; ++i) {
                const QPoint a = points[i];
                const QPoint b = points[(i + 1) % count];
                if (a.y() == b.y())
                    continue;
                const double ya = a.y(), yb = b.y();
                if ((yc >= ya && yc < yb) || (yc >= yb && yc < ya))
                    xs.push_back(a.x() + (yc - ya) * (double(b.x()) - a.x()) / (yb - ya));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Pixels whose centre lies in [xs[k], xs[k + 1]).
                const double from = std::clamp(std::ceil(xs[k] - 0.5), 0.0, double(m_width));
                const double to = std::clamp(std::ceil(xs[k + 1] - 0.5), 0.0, double(m_width));
                if (from < to) {
                    std::fill(row(y) + int(from), row(y) + int(to), c);
                    touch(std::int64_t(from), y, std::int64_t(to), y + 1);
                }
            }
        }
        points = outline;
    }
    moveTo(points[count - 1].x(), points[count - 1].y());
    for (int i = 0; i < count; ++i)
        lineTo(points[i].x(), points[i].y());
}

std::shared_ptr<MeterCanvas::TextCache> MeterCanvas::sharedTextCache(const QFont &font, qreal scale)
{
    static std::vector<std::weak_ptr<TextCache>> caches;
    std::erase_if(caches, [](const std::weak_ptr<TextCache> &c) { return c.expired(); });
    for (const std::weak_ptr<TextCache> &c : caches) {
        std::shared_ptr<TextCache> cache = c.lock();
        if (cache->scale == scale && cache->font == font)
            return cache;
    }
    auto cache = std::make_shared<TextCache>(TextCache {font, scale, QFontMetrics(font), {}, {}});
    caches.push_back(cache);
    return cache;
}

MeterCanvas::TextCache &MeterCanvas::text()
{
    if (!m_text) {
        // From scratch, this canvas measures and renders its strings itself, as long as it lives.
        m_text = paintFromScratch()
            ? std::make_shared<TextCache>(TextCache {m_font, m_scale, QFontMetrics(m_font), {}, {}})
            : sharedTextCache(m_font, m_scale);
    }
    return *m_text;
}

int MeterCanvas::textWidth(const QString &text)
{
    QHash<QString, int> &widths = this->text().widths;
    auto it = widths.constFind(text);
    if (it != widths.constEnd())
        return *it;
    const int w = metrics().horizontalAdvance(text);
    if (widths.size() > 256)
        widths.clear();
    widths.insert(text, w);
    return w;
}

int MeterCanvas::textHeight(const QString &)
{
    return metrics().height();
}

const MeterCanvas::TextMask &MeterCanvas::textMask(const QString &text)
{
    QHash<QString, TextMask> &masks = this->text().masks;
    auto it = masks.constFind(text);
    if (it != masks.constEnd())
        return *it;
    if (masks.size() > 256)
        masks.clear();

    // One line: line breaks are drawn as blanks.
    QString line = text;
    for (QChar &ch : line) {
        if (ch == u'\n' || ch == u'\r' || ch == QChar::LineSeparator
            || ch == QChar::ParagraphSeparator)
            ch = u' ';
    }
    const QFontMetrics &fm = metrics();
    const int margin = fm.height() + 2; // room for glyphs reaching out of their line box
    const int tw = std::max(line == text ? textWidth(text) : fm.horizontalAdvance(line), 0);
    // In device pixels: the margin, and the canvas with the line box at (pad, pad) and the baseline
    // on a whole row.
    const int pad = int(device(margin));
    QImage canvas(int(device(tw + 2 * margin)), int(device(fm.height() + 2 * margin)),
                  QImage::Format_RGB32);
    canvas.fill(0xFF000000u);
    {
        canvas.setDevicePixelRatio(m_scale);
        QPainter p(&canvas);
        p.setFont(m_font);
        p.setPen(Qt::white);
        p.drawText(QPointF(pad / m_scale, (pad + device(fm.ascent())) / m_scale), line);
    }
    // White on black leaves the coverage in every channel; keep the inked box only.
    const int cw = canvas.width(), ch = canvas.height();
    int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
    for (int y = 0; y < ch; ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < cw; ++x) {
            if (qGreen(s[x]) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    TextMask mask;
    if (x1 >= x0) {
        mask.dx = x0 - pad;
        mask.dy = y0 - pad;
        mask.w = x1 - x0 + 1;
        mask.h = y1 - y0 + 1;
        mask.coverage.resize(size_t(mask.w) * size_t(mask.h));
        for (int y = 0; y < mask.h; ++y) {
            const QRgb *s = reinterpret_cast<const QRgb *>(canvas.constScanLine(y0 + y)) + x0;
            for (int x = 0; x < mask.w; ++x)
                mask.coverage[size_t(y) * size_t(mask.w) + size_t(x)] = uchar(qGreen(s[x]));
        }
    }
    return *masks.insert(text, std::move(mask));
}

void MeterCanvas::textRect(const QRect &rect, const QString &text, int flags)
{
    if (!m_bits || text.isEmpty() || rect.isEmpty())
        return;
    // The clip in device pixels.
    std::int64_t clipLeft = std::max<std::int64_t>(device(rect.left()), 0);
    std::int64_t clipTop = std::max<std::int64_t>(device(rect.top()), 0);
    std::int64_t clipRight =
        std::min<std::int64_t>(device(std::int64_t(rect.left()) + rect.width()), m_width);
    std::int64_t clipBottom =
        std::min<std::int64_t>(device(std::int64_t(rect.top()) + rect.height()), m_height);
    if (!m_textClip.isEmpty()) {
        clipLeft = std::max<std::int64_t>(clipLeft, m_textClip.left());
        clipTop = std::max<std::int64_t>(clipTop, m_textClip.top());
        clipRight = std::min<std::int64_t>(clipRight, std::int64_t(m_textClip.right()) + 1);
        clipBottom = std::min<std::int64_t>(clipBottom, std::int64_t(m_textClip.bottom()) + 1);
    }
    if (clipLeft >= clipRight || clipTop >= clipBottom)
        return;
    const int tw = textWidth(text);
    const int th = textHeight(text);
    // rect is given by exclusive right and bottom edges, as the platform's rectangles are.
    const std::int64_t right = std::int64_t(rect.left()) + rect.width();
    const std::int64_t bottom = std::int64_t(rect.top()) + rect.height();
    std::int64_t x = rect.left();
    if (flags & dtCenter)
        x = rect.left() + (rect.width() - tw) / 2;
    else if (flags & dtRight)
        x = right - tw;
    std::int64_t y = rect.top();
    if (flags & dtBottom)
        y = bottom - th;
    else if (flags & dtVCenter)
        y = rect.top() + (rect.height() - th) / 2;

    const TextMask &mask = textMask(text);
    const std::int64_t mx = device(x) + mask.dx, my = device(y) + mask.dy;
    const std::int64_t cx0 = std::max(clipLeft, mx);
    const std::int64_t cy0 = std::max(clipTop, my);
    const std::int64_t cx1 = std::min(clipRight, mx + mask.w);
    const std::int64_t cy1 = std::min(clipBottom, my + mask.h);
    if (cx0 >= cx1 || cy0 >= cy1)
        return;
    touch(cx0, cy0, cx1, cy1);
    const int r = redOf(m_fontColor), g = greenOf(m_fontColor), b = blueOf(m_fontColor);
    for (std::int64_t py = cy0; py < cy1; ++py) {
        const uchar *cov = mask.coverage.data() + size_t(py - my) * size_t(mask.w);
        QRgb *d = row(int(py));
        for (std::int64_t px = cx0; px < cx1; ++px) {
            const int a = cov[px - mx];
            if (a == 0)
                continue;
            const QRgb old = d[px];
            const auto mix = [a](int from, int to) {
                return (from * (255 - a) + to * a + 127) / 255;
            };
            d[px] = qRgb(mix(qRed(old), r), mix(qGreen(old), g), mix(qBlue(old), b));
        }
    }
}

void MeterCanvas::drawBitmap(int x, int y, const QImage &bitmap, TColor transparent, bool mirrorX,
                             bool mirrorY)
{
    if (!m_bits || bitmap.isNull())
        return;
    const QImage src = (bitmap.format() == QImage::Format_RGB32)
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb skip = rgbOf(transparent) & 0xFFFFFF;
    const int bw = src.width(), bh = src.height();
    if (m_scale != 1) {
        // Each picture pixel covers its layout pixel's device block.
        for (int j = 0; j < bh; ++j) {
            const std::int64_t ly = mirrorY ? std::int64_t(y) - j : std::int64_t(y) + j;
            const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(j));
            for (int i = 0; i < bw; ++i) {
                const std::int64_t lx = mirrorX ? std::int64_t(x) - i : std::int64_t(x) + i;
                if ((s[i] & 0xFFFFFF) != skip)
                    fillDevice(device(lx), device(ly), device(lx + 1), device(ly + 1),
                               0xFF000000u | s[i]);
            }
        }
        return;
    }
    for (int j = 0; j < bh; ++j) {
        const std::int64_t dy = mirrorY ? std::int64_t(y) - j : std::int64_t(y) + j;
        if (dy < 0 || dy >= m_height)
            continue;
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(j));
        QRgb *d = row(int(dy));
        for (int i = 0; i < bw; ++i) {
            const std::int64_t dx = mirrorX ? std::int64_t(x) - i : std::int64_t(x) + i;
            if (dx < 0 || dx >= m_width || (s[i] & 0xFFFFFF) == skip)
                continue;
            d[dx] = 0xFF000000u | s[i];
            touch(dx, dy, dx + 1, dy + 1);
        }
    }
}

TColor MeterCanvas::pixel(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return clBlack;
    return fromQRgb(row(y)[x]);
}

void MeterCanvas::setPixel(int x, int y, TColor color)
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    row(y)[x] = rgbOf(color);
    touch(x, y, x + 1, y + 1);
}

TColor MeterCanvas::transparentColorOf(const QImage &bitmap)
{
    if (bitmap.isNull())
        return clWhite;
    if (bitmap.format() == QImage::Format_Mono || bitmap.format() == QImage::Format_MonoLSB)
        return clWhite;
    return fromQRgb(bitmap.pixel(0, bitmap.height() - 1));
}

} // namespace wtd
