#pragma once

#include "core/Colors.h"
#include "meter/MeterCanvas.h"
#include "meter/vrTypemeter.h"

#include <QHash>
#include <QImage>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>

#include <functional>

class TvrLineMeter;

// Common base of the meter's sub-objects: an update bracket and one change event.
class TVrPersistent : public QObject
{
    Q_OBJECT
public:
    using ChangeEvent = std::function<void(TVrPersistent *)>;

    explicit TVrPersistent(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    void BeginUpdate() { ++FUpdateCount; }
    // Closes one bracket level (never below zero), then notifies.
    void EndUpdate();
    void setOnChange(ChangeEvent onChange) { FOnChange = std::move(onChange); }
    int updateCount() const { return FUpdateCount; }

protected:
    // Calls OnChange with this object, unless an update bracket is open.
    void Changed();

    int FUpdateCount = 0;
    ChangeEvent FOnChange;
};

class TvrLineMeterScale : public TVrPersistent
{
    Q_OBJECT
    Q_PROPERTY(wtd::TColor Color READ color WRITE setColor)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(QString FormatText READ formatText WRITE setFormatText)
    Q_PROPERTY(TVrScaleType ScaleType READ scaleType WRITE setScaleType)
    Q_PROPERTY(double Max READ max WRITE setMax)
    Q_PROPERTY(double Min READ min WRITE setMin)
    Q_PROPERTY(TVrPosition Position READ position WRITE setPosition)
    Q_PROPERTY(int Offset READ offset WRITE setOffset)
    Q_PROPERTY(double Step READ step WRITE setStep)
    Q_PROPERTY(double SmallStep READ smallStep WRITE setSmallStep)
    Q_PROPERTY(int HeightMax READ heightMax WRITE setHeightMax)
    Q_PROPERTY(int HeightMin READ heightMin WRITE setHeightMin)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
public:
    explicit TvrLineMeterScale(QObject *parent = nullptr)
        : TVrPersistent(parent)
    {
    }

    wtd::TColor color() const { return FColor; }
    void setColor(wtd::TColor value);
    int decimals() const { return Fdecimals; }
    void setDecimals(int value);
    QString formatText() const { return FFormatText; }
    void setFormatText(const QString &value);
    TVrScaleType scaleType() const { return FScaleType; }
    // A switch to logarithmic is refused while Max or Min is negative.
    void setScaleType(TVrScaleType value);
    double max() const { return FMax; }
    // Refused when not finite, or negative on a logarithmic scale.
    void setMax(double value);
    double min() const { return FMin; }
    void setMin(double value);
    TVrPosition position() const { return FPosition; }
    void setPosition(TVrPosition value);
    int offset() const { return Foffset; }
    void setOffset(int value);
    double step() const { return FStep; }
    void setStep(double value);
    double smallStep() const { return FSmallStep; }
    void setSmallStep(double value);
    int heightMax() const { return FHeightMax; }
    void setHeightMax(int value);
    int heightMin() const { return FHeightMin; }
    void setHeightMin(int value);
    bool isVisible() const { return FVisible; }
    void setVisible(bool value);

private:
    friend class TvrLineMeter;
    bool storeDouble(double &field, double value);

    wtd::TColor FColor = wtd::clNavy;
    TVrScaleType FScaleType = voLinear;
    double FStep = 20;
    QString FFormatText = QStringLiteral("%s");
    double FMax = 0;
    double FMin = 0;
    int Foffset = 20;
    double FSmallStep = 10;
    int FHeightMax = 14;
    int FHeightMin = 8;
    bool FVisible = true;
    TVrPosition FPosition = voAfter;
    int Fdecimals = 0;
};

class TvrRegion : public TVrPersistent
{
    Q_OBJECT
    Q_PROPERTY(wtd::TColor Color READ color WRITE setColor)
    Q_PROPERTY(double FromValue READ fromValue WRITE setFromValue)
    Q_PROPERTY(double ToValue READ toValue WRITE setToValue)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
public:
    explicit TvrRegion(QObject *parent = nullptr)
        : TVrPersistent(parent)
    {
    }

    wtd::TColor color() const { return FColor; }
    void setColor(wtd::TColor value);
    double fromValue() const { return FFromValue; }
    void setFromValue(double value);
    double toValue() const { return FToValue; }
    void setToValue(double value);
    bool isVisible() const { return FVisible; }
    void setVisible(bool value);

private:
    friend class TvrLineMeter;
    wtd::TColor FColor = wtd::clBlack;
    double FFromValue = 0;
    double FToValue = 0;
    bool FVisible = true;
};

class TVrLiniarIndicator : public TVrPersistent
{
    Q_OBJECT
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(QImage Bitmap READ bitmap WRITE setBitmap)
    Q_PROPERTY(TvrIndicatorShape Shape READ shape WRITE setShape)
    Q_PROPERTY(wtd::TColor Color READ color WRITE setColor)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
public:
    explicit TVrLiniarIndicator(QObject *parent = nullptr);

    double value() const { return FValue; }
    void setValue(double value);
    const QImage &bitmap() const { return FBitmap; }
    // Copies the picture without comparing; an empty one brings back the default picture.
    void setBitmap(const QImage &value);
    TvrIndicatorShape shape() const { return FShape; }
    void setShape(TvrIndicatorShape value);
    wtd::TColor color() const { return FColor; }
    void setColor(wtd::TColor value);
    bool isVisible() const { return FVisible; }
    void setVisible(bool value);

    // The picture as drawn (RGB32) and its transparent colour.
    const QImage &drawBitmap() const { return m_drawBitmap; }
    wtd::TColor transparentColor() const { return m_transparentColor; }

    // The program's default indicator picture, "TIWRIGHT": 6 x 9, a blue arrow on olive.
    static QImage defaultBitmap();

private:
    friend class TvrLineMeter;
    void LoadDefaultBitmap();
    void BitmapChanged();

    double FValue = 0;
    QImage FBitmap;
    TvrIndicatorShape FShape = voBitmap;
    wtd::TColor FColor = wtd::clBlue;
    bool FVisible = true;

    QImage m_drawBitmap;
    wtd::TColor m_transparentColor = wtd::clWhite;
};

class TvrLineMeter : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AntiAlias READ isAntiAlias WRITE setAntiAlias)
    Q_PROPERTY(TVrDirection Direction READ direction WRITE setDirection)
    Q_PROPERTY(bool ShowRegions READ isShowRegions WRITE setShowRegions)
    Q_PROPERTY(bool ShowCaption READ isShowCaption WRITE setShowCaption)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(wtd::TColor Color READ color WRITE setColor)
    Q_PROPERTY(wtd::TColor FontColor READ fontColor WRITE setFontColor)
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
    wtd::TColor color() const { return FColor; }
    // Invalidates; the meter repaints in the next paint cycle.
    void setColor(wtd::TColor value);
    wtd::TColor fontColor() const { return FFontColor; }
    void setFontColor(wtd::TColor value);
    bool isTransparent() const { return FTransparent; }
    void setTransparent(bool value);
    void setOnOutofRange(OutOfRangeEvent handler) { FOnOutofRange = std::move(handler); }

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Closes an update bracket like EndUpdate, but the outermost one repaints only when a write
    // inside the bracket asked for a repaint: a group of writes that changed nothing paints
    // nothing.
    void EndUpdateIfChanged();
    // Brackets the application of a stored layout.
    void BeginLoad() { FLoading = true; }
    void EndLoad();
    bool isLoading() const { return FLoading; }

    const QImage &image() const { return m_image; }
    int paintCount() const { return m_paintCount; }

    // Where the meter's level is read: the Value marker, or the end of Region1 for a meter that
    // shows its level as the first band (the marker then stays where the layout put it).
    enum class LevelSource { ValueMarker, Region1End };
    LevelSource levelSource() const { return m_levelSource; }
    void setLevelSource(LevelSource source);
    // The level assistive technology reads, and its text as the scale's label for that value.
    double level() const;
    QString valueText() const;

    // The bar rectangle of the most recent paint.
    int MeterTop() const { return meterTop; }
    int MeterLeft() const { return meterLeft; }
    int MeterHeight() const { return meterHeight; }
    int MeterWidth() const { return meterWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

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
    wtd::MeterCanvas *DestCanvas = nullptr;

private:
    struct TRect
    {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    void ScaleChanged(TVrPersistent *sender);
    void RegionChanged(TVrPersistent *sender);
    void IndicatorChanged(TVrPersistent *sender);
    // Repaints at once unless loading or inside an update bracket.
    void UpdateControlCanvas();
    void BeginText();
    void DrawTextInRect(const QString &text);
    void DrawScaleLabel(const QString &text, std::int64_t along, bool anchorBottom);
    void CaptureBackground();
    void CopyToScreen();
    // Tells assistive technology the level, when it may have moved.
    void announceLevel();
    void BlitImage();
    int Pos(double value);
    int BarLength() const;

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
    wtd::TColor FColor = wtd::clSilver;
    wtd::TColor FFontColor = wtd::clBlue;
    bool FTransparent = false;
    int FUpdateCount = 0;
    bool FLoading = false;
    bool m_repaintHeld = false; // a repaint request came while an update bracket was open

    QImage m_image;
    QImage m_background;
    wtd::MeterCanvas m_imageCanvas;
    wtd::MeterCanvas m_ownCanvas;
    int m_paintCount = 0;
    LevelSource m_levelSource = LevelSource::ValueMarker;
    // Label texts of the current Decimals, FormatText and locale, by value.
    QHash<double, QString> m_labels;
    int m_labelDecimals = 0;
    QString m_labelPattern;
    QLocale m_labelLocale;
    bool m_inPaintEvent = false;
    bool m_blitOnly = false;
};

// Pixel position of Value between PixelAtMin and PixelAtMax, linear or logarithmic, clamped to the
// ends; 0 when Max equals Min. Formed in extended precision, rounded halves to even.
int MapValue(int PixelAtMax, int PixelAtMin, bool Linear, double Max, double Min, double Value);

// (Max − Min) / step in extended precision, truncated toward zero; 0 when the quotient is not a
// number or outside the int range.
int TickCount(double Max, double Min, double step);

// Xiaolin Wu's anti-aliased line, blended pixel by pixel into the canvas; only pixels with
// 0 <= x < width and 0 <= y < height are touched.
void DrawWuLine(wtd::MeterCanvas &canvas, int width, int height, double x0, double y0, double x1,
                double y1, wtd::TColor colour);

namespace wtd {

// A scale value as the meter writes it: fixed point with `decimals` digits after rounding to 8
// significant digits; scientific ("d.dddddddE+x") when more than 8 integer digits are needed.
QString formatScaleNumber(double value, int decimals, const QLocale &locale = QLocale());

// The label text: formatScaleNumber put into `pattern` at "%s"; empty for a value that is not
// finite.
QString formatScaleLabel(double value, int decimals, const QString &pattern,
                         const QLocale &locale = QLocale());

} // namespace wtd
