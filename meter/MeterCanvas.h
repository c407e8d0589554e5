#pragma once

#include "core/Colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace wtd {

// The small drawing surface the meter paints on: an RGB32 QImage with a pen, a brush and a font,
// and the pixel coverage of the platform drawing layer the meter was designed on. Everything is
// written straight into the image; a string is rendered once by QPainter into a coverage mask, kept
// per font, scale and string (shared by all canvases), and blended in the font color from then on.
// Without an image nothing is drawn.
//
// Drawing calls take layout pixels. At a scale r other than 1 the image holds r device pixels per
// layout pixel and each call keeps its scale-1 coverage, mapped: an edge or corner at layout
// coordinate v lands on device pixel round(r v), a one-pixel line is round(r) device pixels thick
// (at least 1) from that place on, and text is rendered by Qt at the device resolution.
class MeterCanvas
{
public:
    // Text flags (the values of the platform's text-drawing flags).
    enum TextFlag : int {
        dtLeft = 0x0,
        dtCenter = 0x1,
        dtRight = 0x2,
        dtTop = 0x0,
        dtVCenter = 0x4,
        dtBottom = 0x8,
        dtSingleLine = 0x20,
        dtNoPrefix = 0x800,
    };

    explicit MeterCanvas(QImage *image = nullptr);
    ~MeterCanvas();
    MeterCanvas(const MeterCanvas &) = delete;
    MeterCanvas &operator=(const MeterCanvas &) = delete;

    // Points the canvas at `image` (Format_RGB32, or nullptr) holding `scale` device pixels per
    // layout pixel. The image must not be resized, replaced or shared while the canvas draws on
    // it; call setImage() again after any of these.
    void setImage(QImage *image, qreal scale = 1);
    QImage *image() const { return m_image; }
    // The image's size in device pixels.
    int width() const { return m_width; }
    int height() const { return m_height; }
    qreal scale() const { return m_scale; }
    // The device pixel of layout coordinate v: round(scale × v), halves away from zero.
    int toDevice(int v) const { return int(device(v)); }
    QPoint toDevice(QPoint p) const { return QPoint(toDevice(p.x()), toDevice(p.y())); }
    // A one-pixel line's thickness in device pixels: round(scale), at least 1.
    int lineWidth() const { return m_lineWidth; }

    void setPenColor(TColor color) { m_penColor = color; }
    TColor penColor() const { return m_penColor; }
    void setPenWidth(int width) { m_penWidth = width; }
    int penWidth() const { return m_penWidth; }
    // Setting a brush color makes the brush solid.
    void setBrushColor(TColor color);
    void setBrushClear() { m_brushSolid = false; }
    TColor brushColor() const { return m_brushColor; }
    bool isBrushSolid() const { return m_brushSolid; }
    void setFont(const QFont &font, TColor color);
    const QFont &font() const { return m_font; }

    void moveTo(int x, int y);
    // A one-pixel line from the current point up to, not including, (x, y), which becomes current.
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2)
    {
        moveTo(x1, y1);
        lineTo(x2, y2);
    }
    void line(QPoint from, QPoint to) { line(from.x(), from.y(), to.x(), to.y()); }

    // Columns left … right − 1 and rows top … bottom − 1 in the brush color; a reversed pair
    // covers right + 1 … left (or bottom + 1 … top), equal edges cover nothing.
    void fillRect(int left, int top, int right, int bottom);

    // Interior (pixel centres inside, alternate rule) in the brush color when the brush is solid,
    // then the closed outline in the pen color.
    void polygon(const QPoint *points, int count);

    // The bounding rectangle of the device pixels written since the last resetTouched().
    QRect touched() const { return m_touched; }
    void resetTouched() { m_touched = QRect(); }

    // Text is drawn only inside this rectangle of device pixels, when it is not empty.
    void setTextClip(const QRect &deviceRect) { m_textClip = deviceRect; }

    int textWidth(const QString &text);
    int textHeight(const QString &text);
    // One line of text in the font color, aligned by `flags` in rect (left, top, right, bottom
    // exclusive), clipped to it, without background and without mnemonic-prefix processing.
    void textRect(const QRect &rect, const QString &text, int flags);

    // The bitmap's pixel (0, 0) lands on (x, y); mirrored columns go right-to-left from x, mirrored
    // rows bottom-to-top from y. Pixels of color `transparent` are skipped.
    void drawBitmap(int x, int y, const QImage &bitmap, TColor transparent, bool mirrorX,
                    bool mirrorY);

    // Device pixels. Reading outside the image gives black; writing outside it does nothing.
    TColor pixel(int x, int y) const;
    void setPixel(int x, int y, TColor color);

    // The bitmap's own transparent color: its bottom-left pixel, white for a two-color bitmap.
    static TColor transparentColorOf(const QImage &bitmap);

private:
    // Coverage (0 … 255) of a rendered string; (dx, dy) is the mask's top-left corner relative to
    // the top-left corner of the text's line box.
    struct TextMask
    {
        int dx = 0, dy = 0, w = 0, h = 0;
        std::vector<uchar> coverage;
    };

    QRgb *row(int y) const { return reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_stride); }
    std::int64_t device(std::int64_t v) const
    {
        return m_scale == 1 ? v : std::llround(m_scale * double(v));
    }
    // Device columns x0 … x1 − 1 and rows y0 … y1 − 1, clipped to the image.
    void fillDevice(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, QRgb c);
    void touch(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // A line in device pixels from `from` up to, not including, `to`, each of its pixels widened to
    // a square of `thickness` toward larger x and y.
    void deviceLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                    int thickness);
    // Widths and masks of one font at one scale, shared by every canvas drawing with both: the
    // meters of a window render a string they all show once.
    struct TextCache
    {
        QFont font;
        qreal scale = 1;
        QFontMetrics metrics;
        QHash<QString, int> widths;
        QHash<QString, TextMask> masks;
    };
    static std::shared_ptr<TextCache> sharedTextCache(const QFont &font, qreal scale);
    TextCache &text();
    const QFontMetrics &metrics() { return text().metrics; }
    const TextMask &textMask(const QString &text);

    QImage *m_image = nullptr;
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    qreal m_scale = 1;
    int m_lineWidth = 1;
    QRect m_textClip;
    QRect m_touched;

    TColor m_penColor = clBlack;
    int m_penWidth = 1;
    TColor m_brushColor = clWhite;
    bool m_brushSolid = true;
    QPoint m_penPos;

    QFont m_font;
    TColor m_fontColor = clBlack;
    std::shared_ptr<TextCache> m_text; // for m_font at m_scale, taken at first use
};

} // namespace wtd
