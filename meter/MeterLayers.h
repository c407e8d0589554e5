#pragma once

#include "core/Colors.h"
#include "meter/vrTypemeter.h"

#include <QFont>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace wtd {

class TvrLineMeter;

// The meter's scale as it lies under the bands and markers (background, caption, labels, ticks),
// kept between paints with the properties it was painted from, and the ticks' pixels as runs.
// A paint puts the layer back where the last one drew bands and markers instead of drawing the
// scale again; a change of any property in Key paints the layer again.
class MeterLayers
{
public:
    // Every property the layer's pixels depend on. key() is the one place that reads them.
    struct Key
    {
        QSize size; // device pixels
        qreal ratio = 0;
        // The captured background's QImage::cacheKey when transparent, else 0: a transparent
        // meter without a captured background paints as an opaque one.
        qint64 background = 0;
        TColor color = 0, fontColor = 0;
        QFont font;
        QLocale locale;
        QString caption; // empty while it is not shown
        bool showCaption = false;
        TVrDirection direction = voVertical;
        TColor scaleColor = 0;
        TVrScaleType scaleType = voLinear;
        double step = 0, smallStep = 0, max = 0, min = 0;
        QString formatText;
        int offset = 0, heightMax = 0, heightMin = 0;
        bool visible = false;
        TVrPosition position = voAfter;
        int decimals = 0;
        bool operator==(const Key &) const = default;
    };
    static Key key(const TvrLineMeter &meter);

    // Whether the layer holds a picture painted for `key`.
    bool isFor(const Key &key) const { return !m_layer.isNull() && key == m_key; }
    // Whether the layer differs from one painted for `key` in the caption's text alone.
    bool differsInCaptionOnly(const Key &key) const;

    // The layer, to be painted for `key`; the ticks' runs are collected by collectTicks().
    QImage &layer() { return m_layer; }
    void setKey(const Key &key) { m_key = key; }
    // Layout rows the caption in the layer covers.
    int captionHeight() const { return m_captionHeight; }
    void setCaptionHeight(int rows) { m_captionHeight = rows; }

    // Keeps the opaque pixels of `ticks` (ARGB32, the ticks alone on a transparent image) as runs.
    void collectTicks(const QImage &ticks);
    // Lays the kept runs over `image` within `area` (device pixels): the same pixels as drawing
    // the ticks there again.
    void overlayTicks(QImage &image, const QRect &area) const;
    // The rows of `area` (device pixels) of the layer into `image`, of the layer's size.
    void copyTo(QImage &image, const QRect &area) const;

private:
    // One row's run of tick pixels, in device pixels, right exclusive.
    struct TickRun
    {
        int y, left, right;
        QRgb color;
    };

    QImage m_layer;
    Key m_key;
    std::vector<TickRun> m_tickRuns;
    int m_captionHeight = 0;
};

} // namespace wtd
