#pragma once

#include "core/Colors.h"
#include "meter/MeterCanvas.h"
#include "meter/MeterLayers.h"
#include "meter/MeterModel.h"
#include "meter/MeterScale.h"
#include "meter/WuLine.h"
#include "meter/vrTypemeter.h"

#include <QFont>
#include <QHash>
#include <QImage>

#include <QLocale>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include <functional>

namespace wtd {

class TvrLineMeter : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AntiAlias READ isAntiAlias WRITE setAntiAlias)
    Q_PROPERTY(TVrDirection Direction READ direction WRITE setDirection)
    Q_PROPERTY(bool ShowRegions READ isShowRegions WRITE setShowRegions)
    Q_PROPERTY(bool ShowCaption READ isShowCaption WRITE setShowCaption)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(TColor FontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(bool Transparent READ isTransparent WRITE setTransparent)
public:
    using OutOfRangeEvent = std::function<void(TvrLineMeter *)>;

    // Without an owner the meter starts with a demonstration setup (range 50 to 150, three bands,
    // markers); with one it starts from the base values, as a stored layout expects.
    explicit TvrLineMeter(QWidget *owner = nullptr);
    ~TvrLineMeter() override;

    TvrLineMeterScale *Scale() const { return FScale; }
    TvrRegion *Region1() const { return FRegion1; }
    TvrRegion *Region2() const { return FRegion2; }
    TvrRegion *Region3() const { return FRegion3; }
    TVrLiniarIndicator *SetPoint() const { return FSetPoint; }
    TVrLiniarIndicator *PeakMin() const { return FPeakMin; }
    TVrLiniarIndicator *PeakMax() const { return FPeakMax; }
    TVrLiniarIndicator *Value() const { return FValue; }

    bool isAntiAlias() const { return FAntiAlias; }
    void setAntiAlias(bool value);
    TVrDirection direction() const { return FDirection; }
    // Swaps width and height, except while loading.
    void setDirection(TVrDirection value);
    bool isShowRegions() const { return FShowRegions; }
    void setShowRegions(bool value);
    bool isShowCaption() const { return FShowCaption; }
    void setShowCaption(bool value);
    QString caption() const { return FCaption; }
    // Stored only: the text shows with the next repaint.
    void setCaption(const QString &value) { FCaption = value; }
    TColor color() const { return FColor; }
    // Invalidates; the meter repaints in the next paint cycle.
    void setColor(TColor value);
    TColor fontColor() const { return FFontColor; }
    void setFontColor(TColor value);
    bool isTransparent() const { return FTransparent; }
    void setTransparent(bool value);
    void setOnOutofRange(OutOfRangeEvent handler) { FOnOutofRange = std::move(handler); }

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Closes an update bracket like EndUpdate, but the outermost one repaints only when a write
    // inside the bracket asked for a repaint: a group of writes that changed nothing paints
    // nothing.
    void endUpdateIfChanged();
    // Brackets the application of a stored layout.
    void beginLoad() { FLoading = true; }
    void endLoad();
    bool isLoading() const { return FLoading; }

    // The picture of the last paint, in device pixels: the layout size times devicePixelRatio().
    const QImage &image() const { return m_image; }
    int paintCount() const { return m_paintCount; }

    // Where the meter's level is read: the Value marker, or the end of Region1 for a meter that
    // shows its level as the first band (the marker then stays where the layout put it).
    enum class LevelSource { ValueMarker, Region1End };
    LevelSource levelSource() const { return m_levelSource; }
    void setLevelSource(LevelSource source);
    // The level, and its text as the scale's label for that value.
    double level() const;
    QString valueText() const;
    // The reading assistive technology hears: the text of the function set here (which may say
    // that there is no level), or valueText(). Announced as changed with the level.
    QString accessibleLevelText() const;
    void setAccessibleLevelText(std::function<QString()> text);

    // The bar rectangle of the most recent paint.
    QRect meterRect() const { return QRect(meterLeft, meterTop, meterWidth, meterHeight); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The paint steps, in the order Paint calls them.
    void Paint();
    void CalcMeterRect();
    int ValueToPixel(double value);
    void DrawCaption();
    void DrawMinLabel();
    void DrawMaxLabel();
    void DrawStepLabels();
    void DrawTicks();
    QString FormatScaleValue(double value);
    void DrawRegions();
    void DrawRegion(TvrRegion *region);
    void DrawIndicators();
    void DrawIndicator(TVrLiniarIndicator *indicator);

    // The canvas the paint steps draw on: the off-screen image's during Paint.
    MeterCanvas *DestCanvas = nullptr;

private:
    struct TRect
    {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    void ScaleChanged(TVrPersistent *sender);
    void RegionChanged(TVrPersistent *sender);
    void IndicatorChanged(TVrPersistent *sender);
    // Repaints at once unless loading or inside an update bracket (which then remembers the
    // request).
    void updateControlCanvas();
    // Tells assistive technology the level, when it may have moved.
    void announceLevel();
    // The picture's size in device pixels, at least 1 x 1.
    QSize imageSize() const;
    void captureBackground();
    // Shows the picture's `area` (layout pixels) on the screen.
    void copyToScreen(const QRect &area);
    void blitImage();

    // The paint steps work in axis coordinates: `along` the axis (rows of a vertical meter, columns
    // of a horizontal one) and `across` it. A step takes one AxisMap at its start and maps with it.
    struct AxisMap
    {
        bool vertical = true;
        int height = 0; // the widget's
        // (along, across) to image (x, y), and back: a vertical meter swaps the two.
        QPoint orient(QPoint point) const { return vertical ? point.transposed() : point; }
        QPoint point(int along, int across) const { return orient(QPoint(along, across)); }
        // The image position along the axis of a pixel as ValueToPixel gives it: that counts Min's
        // end from the top-left corner, so a vertical meter (Min at the bottom) mirrors it.
        std::int64_t imageAlong(std::int64_t pixel) const
        {
            return vertical ? height - pixel : pixel;
        }
    };
    AxisMap axisMap() const { return {FDirection == voVertical, height()}; }
    // The widget's size, and the bar's corner and size of the last CalcMeterRect, as (along,
    // across).
    QPoint axisSize(const AxisMap &ax) const { return ax.orient(QPoint(width(), height())); }
    QPoint barStart(const AxisMap &ax) const { return ax.orient(QPoint(meterLeft, meterTop)); }
    QPoint barSize(const AxisMap &ax) const { return ax.orient(QPoint(meterWidth, meterHeight)); }
    // A marker's or band edge's position along the axis.
    int positionOf(double value);
    int barLength() const;

    void beginText();
    void drawTextInRect(const QString &text);
    void drawScaleLabel(const QString &text, std::int64_t along, bool anchorEnd);

    TvrLineMeterScale *FScale = nullptr;
    TvrRegion *FRegion1 = nullptr;
    TvrRegion *FRegion2 = nullptr;
    TvrRegion *FRegion3 = nullptr;
    TVrLiniarIndicator *FSetPoint = nullptr;
    TVrLiniarIndicator *FPeakMin = nullptr;
    TVrLiniarIndicator *FPeakMax = nullptr;
    TVrLiniarIndicator *FValue = nullptr;
    TVrDirection FDirection = voVertical;
    bool FShowRegions = true;
    bool FShowCaption = false;
    OutOfRangeEvent FOnOutofRange;
    TRect TheRect;
    int DrawStyle = 0;
    int meterTop = 0;
    int meterLeft = 0;
    int meterHeight = 0;
    int meterWidth = 0;
    bool FAntiAlias = false;

    QString FCaption;
    TColor FColor = clSilver;
    TColor FFontColor = clBlue;
    bool FTransparent = false;
    int FUpdateCount = 0;
    bool FLoading = false;
    bool m_repaintHeld = false; // a repaint request came while an update bracket was open

    // Paint's two ways: every step on a new picture, or over the scale kept in m_layers.
    // Each returns the device pixels that may differ from the last picture.
    QRect paintAfresh();
    QRect paintWithLayers();
    // The layer for `key`: background, caption, labels and ticks.
    void paintLayer(const MeterLayers::Key &key);
    // The layer's rows under the old and the new caption, for `key`; returns those rows.
    QRect paintCaptionRows(const MeterLayers::Key &key);
    // The background step within `area` (device pixels) of `image`, of the picture's size.
    void fillBackground(QImage &image, const QRect &area) const;
    // The device pixels the visible bands may paint, within the image.
    QRect bandsRect();

    friend class MeterLayers; // reads the properties its key is built from
    QImage m_image;
    MeterLayers m_layers;
    QRect m_drawnOver; // where the last paint drew over the layer
    QImage m_background;
    qreal m_backgroundRatio = 1;
    MeterCanvas m_imageCanvas;
    MeterCanvas m_ownCanvas;
    int m_paintCount = 0;
    LevelSource m_levelSource = LevelSource::ValueMarker;
    std::function<QString()> m_accessibleLevelText;
    // Label texts of the current Decimals, FormatText and locale, by value.
    QHash<double, QString> m_labels;
    int m_labelDecimals = 0;
    QString m_labelPattern;
    QLocale m_labelLocale;
    bool m_inPaintEvent = false;
    bool m_blitOnly = false;
};

} // namespace wtd
