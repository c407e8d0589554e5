#include "meter/vrLineMeter.h"

#include "core/Format.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

using namespace wtd;

namespace {

// Pixel coordinates are kept within ±2^28: far outside any image, yet a sum of a few of them cannot
// overflow, whatever Offset or HeightMax hold.
constexpr std::int64_t PixelLimit = std::int64_t(1) << 28;

int sat(std::int64_t v)
{
    return int(std::clamp(v, -PixelLimit, PixelLimit));
}

// The tick or label value Min + k × step, formed in extended precision.
double stepValue(double min, int k, double step)
{
    return double(static_cast<long double>(min) + static_cast<long double>(k) * step);
}

// Calls draw(k, p) for the ticks k = 1..last at pixel p = pixelOf(k). A scale with more ticks than
// the bar has pixels calls it once per distinct pixel only (for the first tick there), which
// draws what drawing every tick would: pixelOf is monotonic in k, so the ticks sharing a pixel
// are adjacent, and a galloping search steps over each such run in a few calls.
template<typename PixelOf, typename Draw>
void forEachTick(int last, int barLength, PixelOf pixelOf, Draw draw)
{
    if (last <= barLength) {
        for (int k = 1; k <= last; ++k)
            draw(k, pixelOf(k));
        return;
    }
    int k = 1;
    while (k <= last) {
        const int p = pixelOf(k);
        draw(k, p);
        // The run of p is [k, lo]; hi is the first tick known to lie elsewhere (or last + 1).
        int lo = k, hi = last + 1;
        for (std::int64_t stride = 1;; stride *= 2) {
            const std::int64_t next = lo + stride;
            if (next > last)
                break;
            if (pixelOf(int(next)) != p) {
                hi = int(next);
                break;
            }
            lo = int(next);
        }
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            if (pixelOf(mid) == p)
                lo = mid;
            else
                hi = mid;
        }
        k = lo + 1;
    }
}

// A read-only level bar to assistive technology holding the meter's level on the scale's range. Qt
// 6.4 has no level-bar role (its AT-SPI bridge never gives ATSPI_ROLE_LEVEL_BAR): a progress bar is
// the nearest. Named by its caption unless it has an accessible name of its own.
class LineMeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit LineMeterAccessible(TvrLineMeter *meter)
        : QAccessibleWidget(meter, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return meter()->valueText();
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = meter()->caption();
        return s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QVariant currentValue() const override { return meter()->level(); }
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return meter()->Scale()->max(); }
    QVariant minimumValue() const override { return meter()->Scale()->min(); }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    TvrLineMeter *meter() const { return static_cast<TvrLineMeter *>(widget()); }
};

QAccessibleInterface *lineMeterAccessibleFactory(const QString &, QObject *object)
{
    if (auto *meter = qobject_cast<TvrLineMeter *>(object))
        return new LineMeterAccessible(meter);
    return nullptr;
}

} // namespace

// ---- TVrPersistent

void TVrPersistent::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

void TVrPersistent::Changed()
{
    if (FUpdateCount == 0 && FOnChange)
        FOnChange(this);
}

// ---- TvrLineMeterScale

bool TvrLineMeterScale::storeDouble(double &field, double value)
{
    // A value that is not finite is refused; a NaN compares equal to anything here.
    if (!std::isfinite(value) || value == field)
        return false;
    field = value;
    Changed();
    return true;
}

void TvrLineMeterScale::setColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TvrLineMeterScale::setDecimals(int value)
{
    if (value == Fdecimals)
        return;
    Fdecimals = value;
    Changed();
}

void TvrLineMeterScale::setFormatText(const QString &value)
{
    if (value == FFormatText)
        return;
    FFormatText = value;
    Changed();
}

void TvrLineMeterScale::setScaleType(TVrScaleType value)
{
    if (value == FScaleType)
        return;
    if (value == voLogarithmic && (FMax < 0 || FMin < 0))
        return;
    FScaleType = value;
    Changed();
}

void TvrLineMeterScale::setMax(double value)
{
    if (FScaleType == voLogarithmic && value < 0)
        return;
    storeDouble(FMax, value);
}

void TvrLineMeterScale::setMin(double value)
{
    if (FScaleType == voLogarithmic && value < 0)
        return;
    storeDouble(FMin, value);
}

void TvrLineMeterScale::setPosition(TVrPosition value)
{
    if (value == FPosition)
        return;
    FPosition = value;
    Changed();
}

void TvrLineMeterScale::setOffset(int value)
{
    if (value == Foffset)
        return;
    Foffset = value;
    Changed();
}

void TvrLineMeterScale::setStep(double value)
{
    storeDouble(FStep, value);
}

void TvrLineMeterScale::setSmallStep(double value)
{
    storeDouble(FSmallStep, value);
}

void TvrLineMeterScale::setHeightMax(int value)
{
    if (value == FHeightMax)
        return;
    FHeightMax = value;
    Changed();
}

void TvrLineMeterScale::setHeightMin(int value)
{
    if (value == FHeightMin)
        return;
    FHeightMin = value;
    Changed();
}

void TvrLineMeterScale::setVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Changed();
}

// ---- TvrRegion

void TvrRegion::setColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TvrRegion::setFromValue(double value)
{
    if (!std::isfinite(value) || value == FFromValue)
        return;
    FFromValue = value;
    Changed();
}

void TvrRegion::setToValue(double value)
{
    if (!std::isfinite(value) || value == FToValue)
        return;
    FToValue = value;
    Changed();
}

void TvrRegion::setVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Changed();
}

// ---- TVrLiniarIndicator

TVrLiniarIndicator::TVrLiniarIndicator(QObject *parent)
    : TVrPersistent(parent)
{
    // The first load of the default picture notifies nobody.
    LoadDefaultBitmap();
}

QImage TVrLiniarIndicator::defaultBitmap()
{
    static const QImage picture(QStringLiteral(":/meter/TIWRIGHT.bmp"));
    return picture;
}

void TVrLiniarIndicator::setValue(double value)
{
    if (!std::isfinite(value) || value == FValue)
        return;
    FValue = value;
    Changed();
}

void TVrLiniarIndicator::setBitmap(const QImage &value)
{
    FBitmap = value;
    BitmapChanged();
}

void TVrLiniarIndicator::setShape(TvrIndicatorShape value)
{
    if (value == FShape)
        return;
    FShape = value;
    Changed();
}

void TVrLiniarIndicator::setColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TVrLiniarIndicator::setVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Changed();
}

void TVrLiniarIndicator::LoadDefaultBitmap()
{
    if (FBitmap.isNull())
        FBitmap = defaultBitmap();
    m_transparentColor = MeterCanvas::transparentColorOf(FBitmap);
    m_drawBitmap = FBitmap.isNull() ? QImage() : FBitmap.convertToFormat(QImage::Format_RGB32);
}

void TVrLiniarIndicator::BitmapChanged()
{
    LoadDefaultBitmap();
    Changed();
}

// ---- TvrLineMeter

TvrLineMeter::TvrLineMeter(QWidget *owner)
    : QWidget(owner)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(lineMeterAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The meter paints every pixel of its rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(0, 0, 90, 230);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    setFont(f);

    const bool standAlone = owner == nullptr;
    FScale = new TvrLineMeterScale(this);
    FScale->setOnChange([this](TVrPersistent *s) { ScaleChanged(s); });
    if (standAlone) {
        FScale->setMax(150);
        FScale->setMin(50);
        FScale->setOffset(20);
        FScale->setStep(20);
        FScale->setSmallStep(10);
        FScale->setHeightMax(14);
        FScale->setHeightMin(8);
    }
    FScale->FScaleType = voLinear;

    const TColor regionColors[] = {clYellow, clGreen, clRed};
    TvrRegion **regions[] = {&FRegion1, &FRegion2, &FRegion3};
    for (int i = 0; i < 3; ++i) {
        *regions[i] = new TvrRegion(this);
        (*regions[i])->setOnChange([this](TVrPersistent *s) { RegionChanged(s); });
        (*regions[i])->setColor(regionColors[i]);
    }
    TVrLiniarIndicator **indicators[] = {&FSetPoint, &FPeakMin, &FPeakMax, &FValue};
    for (TVrLiniarIndicator **indicator : indicators) {
        *indicator = new TVrLiniarIndicator(this);
        (*indicator)->setOnChange([this](TVrPersistent *s) { IndicatorChanged(s); });
    }

    if (standAlone) {
        const double d = (FScale->FMax - FScale->FMin) / 3;
        FRegion1->FFromValue = FScale->FMin;
        FRegion1->FToValue = FScale->FMin + d;
        FRegion2->FFromValue = FRegion1->FToValue;
        FRegion2->FToValue = FRegion1->FToValue + d;
        FRegion3->FFromValue = FRegion2->FToValue;
        FRegion3->FToValue = FScale->FMax;
        FDirection = voVertical;
        FSetPoint->FValue = d;
        FSetPoint->FVisible = false;
        FValue->FValue = 100;
        FValue->FVisible = true;
        FValue->FShape = voLine;
        FValue->FColor = clAqua;
        FPeakMin->FValue = 70;
        FPeakMin->FVisible = true;
        FPeakMin->FColor = clRed;
        FPeakMin->FShape = voTriangle;
        FPeakMax->FValue = 140;
        FPeakMax->FVisible = true;
        FPeakMax->FShape = voTriangle;
        FPeakMax->FColor = clYellow;
    }
    DestCanvas = &m_ownCanvas;
}

TvrLineMeter::~TvrLineMeter()
{
    for (QObject *sub : std::initializer_list<QObject *> {FScale, FRegion1, FRegion2, FRegion3,
                                                          FSetPoint, FPeakMin, FPeakMax, FValue})
        delete sub;
}

void TvrLineMeter::setAntiAlias(bool value)
{
    if (value == FAntiAlias)
        return;
    FAntiAlias = value;
    UpdateControlCanvas();
}

void TvrLineMeter::setDirection(TVrDirection value)
{
    if (value == FDirection)
        return;
    if (!FLoading)
        resize(height(), width());
    FDirection = value;
    UpdateControlCanvas();
}

void TvrLineMeter::setShowRegions(bool value)
{
    if (value == FShowRegions)
        return;
    FShowRegions = value;
    UpdateControlCanvas();
}

void TvrLineMeter::setShowCaption(bool value)
{
    if (value == FShowCaption)
        return;
    FShowCaption = value;
    UpdateControlCanvas();
}

void TvrLineMeter::setColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    update();
}

void TvrLineMeter::setFontColor(TColor value)
{
    if (value == FFontColor)
        return;
    FFontColor = value;
    update();
}

void TvrLineMeter::setTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    UpdateControlCanvas();
}

void TvrLineMeter::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    UpdateControlCanvas();
}

void TvrLineMeter::EndUpdateIfChanged()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0 && m_repaintHeld)
        UpdateControlCanvas();
}

void TvrLineMeter::EndLoad()
{
    FLoading = false;
    update();
}

void TvrLineMeter::setLevelSource(LevelSource source)
{
    if (source == m_levelSource)
        return;
    m_levelSource = source;
    announceLevel();
}

double TvrLineMeter::level() const
{
    return m_levelSource == LevelSource::Region1End ? FRegion1->FToValue : FValue->FValue;
}

QString TvrLineMeter::valueText() const
{
    return formatScaleLabel(level(), FScale->Fdecimals, FScale->FFormatText, locale());
}

void TvrLineMeter::announceLevel()
{
    QAccessibleValueChangeEvent event(this, level());
    QAccessible::updateAccessibility(&event);
}

void TvrLineMeter::ScaleChanged(TVrPersistent *)
{
    UpdateControlCanvas();
}

void TvrLineMeter::RegionChanged(TVrPersistent *sender)
{
    if (sender == FRegion1 && m_levelSource == LevelSource::Region1End && !FLoading)
        announceLevel();
    UpdateControlCanvas();
}

void TvrLineMeter::IndicatorChanged(TVrPersistent *sender)
{
    if (sender == FValue && m_levelSource == LevelSource::ValueMarker && !FLoading)
        announceLevel();
    if (!FLoading) {
        const double v = FValue->FValue;
        // Peak tracking writes the fields: nobody is notified.
        if (v > FPeakMax->FValue)
            FPeakMax->FValue = v;
        if (!(v >= FPeakMin->FValue))
            FPeakMin->FValue = v;
        if ((v > FScale->FMax || !(v >= FScale->FMin)) && FOnOutofRange) {
            const OutOfRangeEvent handler = FOnOutofRange; // survives a reassignment inside it
            handler(this);
        }
    }
    UpdateControlCanvas();
}

void TvrLineMeter::UpdateControlCanvas()
{
    if (FLoading)
        return;
    if (FUpdateCount != 0) {
        m_repaintHeld = true;
        return;
    }
    m_repaintHeld = false;
    if (!isVisible())
        return;
    if (FTransparent && m_background.size() != size())
        CaptureBackground();
    Paint();
}

void TvrLineMeter::CaptureBackground()
{
    QWidget *parent = parentWidget();
    if (!parent || width() <= 0 || height() <= 0) {
        m_background = QImage();
        return;
    }
    QImage background(size(), QImage::Format_RGB32);
    background.fill(toQRgb(FColor));
    parent->render(&background, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    m_background = background;
}

void TvrLineMeter::paintEvent(QPaintEvent *)
{
    if (m_blitOnly) {
        BlitImage();
        return;
    }
    if (FTransparent)
        CaptureBackground();
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset {m_inPaintEvent};
    m_inPaintEvent = true;
    Paint();
}

// The image holds one pixel per logical pixel, the unit of the meter's pixel rules. On a screen
// with a device pixel ratio above 1 each of them becomes a block of device pixels (2 x 2 at 200 %):
// never a blend of neighbours, so edges and text stay sharp; at 150 % the blocks alternate between
// 1 and 2.
void TvrLineMeter::BlitImage()
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(0, 0, m_image);
}

void TvrLineMeter::CopyToScreen()
{
    if (m_inPaintEvent) {
        BlitImage();
        return;
    }
    if (!isVisible())
        return;
    m_blitOnly = true;
    repaint();
    m_blitOnly = false;
}

void TvrLineMeter::Paint()
{
    ++m_paintCount;
    const int W = width(), H = height();
    const QSize imageSize(std::max(W, 1), std::max(H, 1));
    if (FTransparent && m_background.size() == imageSize) {
        m_image = m_background;
    } else {
        if (m_image.size() != imageSize)
            m_image = QImage(imageSize, QImage::Format_RGB32);
        m_image.fill(toQRgb(FColor));
    }
    m_imageCanvas.setImage(&m_image);
    {
        // DestCanvas goes back to the control's own canvas also when a step fails.
        struct Restore
        {
            TvrLineMeter *meter;
            ~Restore() { meter->DestCanvas = &meter->m_ownCanvas; }
        } restore {this};
        DestCanvas = &m_imageCanvas;
        CalcMeterRect();
        DrawCaption();
        DrawRegions();
        DrawMinLabel();
        DrawMaxLabel();
        DrawStepLabels();
        DrawTicks();
        DrawIndicators();
    }
    if (W > 0 && H > 0)
        CopyToScreen();
}

void TvrLineMeter::CalcMeterRect()
{
    const std::int64_t W = width(), H = height();
    const std::int64_t cx = W / 2, cy = H / 2;
    const std::int64_t offset = FScale->Foffset, hmin = FScale->FHeightMin;
    const bool after = FScale->FPosition == voAfter;
    if (FDirection == voVertical) {
        meterLeft = sat(after ? cx - hmin : cx);
        meterTop = sat(offset);
        meterWidth = sat(hmin);
        meterHeight = sat(H - 2 * offset);
    } else {
        meterLeft = sat(offset);
        meterTop = sat(after ? cy - hmin : cy);
        meterWidth = sat(W - 2 * offset);
        meterHeight = sat(hmin);
    }
}

int TvrLineMeter::ValueToPixel(double value)
{
    const bool vertical = FDirection == voVertical;
    const int atMin = vertical ? meterTop : meterLeft;
    const int atMax = vertical ? sat(std::int64_t(meterTop) + meterHeight)
                               : sat(std::int64_t(meterLeft) + meterWidth);
    return MapValue(atMax, atMin, FScale->FScaleType == voLinear, FScale->FMax, FScale->FMin,
                    value);
}

int TvrLineMeter::Pos(double value)
{
    if (FDirection == voVertical)
        return sat(std::int64_t(meterTop) + meterHeight + FScale->Foffset - ValueToPixel(value));
    return ValueToPixel(value);
}

int TvrLineMeter::BarLength() const
{
    return std::abs(FDirection == voVertical ? meterHeight : meterWidth);
}

void TvrLineMeter::BeginText()
{
    TheRect = {0, 0, width(), height()};
    DestCanvas->setBrushClear();
    DestCanvas->setFont(font(), FFontColor);
}

void TvrLineMeter::DrawTextInRect(const QString &text)
{
    DrawStyle = MeterCanvas::dtSingleLine | MeterCanvas::dtBottom | MeterCanvas::dtNoPrefix
        | MeterCanvas::dtLeft;
    const QRect r(TheRect.Left, TheRect.Top, sat(std::int64_t(TheRect.Right) - TheRect.Left),
                  sat(std::int64_t(TheRect.Bottom) - TheRect.Top));
    DestCanvas->textRect(r, text, DrawStyle);
}

void TvrLineMeter::DrawCaption()
{
    if (!FShowCaption)
        return;
    BeginText();
    const int tw = DestCanvas->textWidth(FCaption);
    const int th = DestCanvas->textHeight(FCaption);
    TheRect.Left = width() / 2 - tw / 2;
    TheRect.Top = 0;
    TheRect.Bottom = th;
    DrawTextInRect(FCaption);
}

// Places a scale label across the axis by Position and along it at `along` (the tick's row or
// column), then draws it. A vertical Min label hangs from its bottom edge and the others from their
// top edge, so with an odd text height the Min label sits one pixel higher than the rest.
void TvrLineMeter::DrawScaleLabel(const QString &text, std::int64_t along, bool anchorBottom)
{
    const std::int64_t tw = DestCanvas->textWidth(text), th = DestCanvas->textHeight(text);
    const std::int64_t W = width(), H = height(), hmax = FScale->FHeightMax;
    const bool after = FScale->FPosition == voAfter;
    if (FDirection == voVertical) {
        TheRect.Left = sat(after ? W / 2 - hmax - tw : W / 2 + hmax);
        if (anchorBottom) {
            TheRect.Bottom = sat(along + th / 2);
            TheRect.Top = sat(std::int64_t(TheRect.Bottom) - th);
        } else {
            TheRect.Top = sat(along - th / 2);
            TheRect.Bottom = sat(std::int64_t(TheRect.Top) + th);
        }
    } else {
        TheRect.Bottom = sat(after ? H / 2 - hmax : H / 2 + hmax + th);
        TheRect.Top = sat(std::int64_t(TheRect.Bottom) - th);
        TheRect.Left = sat(along - tw / 2);
    }
    DrawTextInRect(text);
}

void TvrLineMeter::DrawMinLabel()
{
    if (!FScale->FVisible)
        return;
    BeginText();
    const std::int64_t offset = FScale->Foffset;
    const bool vertical = FDirection == voVertical;
    DrawScaleLabel(FormatScaleValue(FScale->FMin), vertical ? height() - offset : offset, vertical);
}

void TvrLineMeter::DrawMaxLabel()
{
    if (!FScale->FVisible)
        return;
    BeginText();
    const std::int64_t offset = FScale->Foffset;
    DrawScaleLabel(FormatScaleValue(FScale->FMax),
                   FDirection == voVertical ? offset : width() - offset, false);
}

void TvrLineMeter::DrawStepLabels()
{
    if (!FScale->FVisible)
        return;
    BeginText();
    const int nBig = std::max(TickCount(FScale->FMax, FScale->FMin, FScale->FStep), 0);
    const auto pixelOf = [this](int k) {
        return ValueToPixel(stepValue(FScale->FMin, k, FScale->FStep));
    };
    forEachTick(nBig - 1, BarLength(), pixelOf, [this](int k, std::int64_t p) {
        const double v = stepValue(FScale->FMin, k, FScale->FStep);
        DrawScaleLabel(FormatScaleValue(v), FDirection == voVertical ? height() - p : p, false);
    });
}

void TvrLineMeter::DrawTicks()
{
    if (!FScale->FVisible)
        return;
    MeterCanvas &c = *DestCanvas;
    c.setPenWidth(1);
    c.setPenColor(FScale->FColor);
    const std::int64_t s = FScale->FPosition == voAfter ? -1 : 1;
    const std::int64_t W = width(), H = height(), offset = FScale->Foffset,
                       hmax = FScale->FHeightMax, hmin = FScale->FHeightMin;
    // A negative count (a reversed range) draws no tick, like a zero one.
    const int smallLast =
        std::max(TickCount(FScale->FMax, FScale->FMin, FScale->FSmallStep), 0) - 1;
    const int bigLast = std::max(TickCount(FScale->FMax, FScale->FMin, FScale->FStep), 0) - 1;
    const int length = BarLength();
    const auto pixelsOf = [this](double step) {
        return [this, step](int k) { return ValueToPixel(stepValue(FScale->FMin, k, step)); };
    };
    if (FDirection == voVertical) {
        const int cx = sat(W / 2);
        const int top = sat(offset), bottom = sat(H - offset);
        c.line(cx, top, cx, bottom);
        c.line(cx, bottom, sat(cx + s * hmax), bottom);
        forEachTick(smallLast, length, pixelsOf(FScale->FSmallStep), [&](int, int p) {
            const int y = sat(H - p);
            c.line(cx, y, sat(cx + s * hmin), y);
        });
        forEachTick(bigLast, length, pixelsOf(FScale->FStep), [&](int, int p) {
            const int y = sat(H - p);
            c.line(cx, y, sat(cx + s * hmax), y);
        });
        c.line(cx, top, sat(cx + s * hmax), top);
    } else {
        const int cy = sat(H / 2);
        const int left = sat(offset), right = sat(W - offset);
        c.line(left, cy, right, cy);
        c.line(left, cy, left, sat(cy + s * hmax));
        forEachTick(smallLast, length, pixelsOf(FScale->FSmallStep),
                    [&](int, int x) { c.line(x, cy, x, sat(cy + s * hmin)); });
        forEachTick(bigLast, length, pixelsOf(FScale->FStep),
                    [&](int, int x) { c.line(x, cy, x, sat(cy + s * hmax)); });
        c.line(right, cy, right, sat(cy + s * hmax));
    }
}

QString TvrLineMeter::FormatScaleValue(double value)
{
    const QLocale locale;
    if (m_labelDecimals != FScale->Fdecimals || m_labelPattern != FScale->FFormatText
        || m_labelLocale != locale || m_labels.size() > 256) {
        m_labels.clear();
        m_labelDecimals = FScale->Fdecimals;
        m_labelPattern = FScale->FFormatText;
        m_labelLocale = locale;
    }
    auto it = m_labels.constFind(value);
    if (it == m_labels.constEnd())
        it = m_labels.insert(
            value, formatScaleLabel(value, FScale->Fdecimals, FScale->FFormatText, locale));
    return *it;
}

void TvrLineMeter::DrawRegions()
{
    if (!FShowRegions)
        return;
    for (TvrRegion *region : {FRegion1, FRegion2, FRegion3}) {
        if (region->FVisible)
            DrawRegion(region);
    }
}

void TvrLineMeter::DrawRegion(TvrRegion *region)
{
    const int a = Pos(region->FFromValue);
    const int b = Pos(region->FToValue);
    DestCanvas->setBrushColor(region->FColor);
    if (FDirection == voVertical)
        DestCanvas->fillRect(meterLeft, a, sat(std::int64_t(meterLeft) + meterWidth), b);
    else
        DestCanvas->fillRect(a, meterTop, b, sat(std::int64_t(meterTop) + meterHeight));
}

void TvrLineMeter::DrawIndicators()
{
    for (TVrLiniarIndicator *indicator : {FSetPoint, FPeakMin, FPeakMax, FValue}) {
        if (indicator->FVisible)
            DrawIndicator(indicator);
    }
}

void TvrLineMeter::DrawIndicator(TVrLiniarIndicator *indicator)
{
    MeterCanvas &c = *DestCanvas;
    const bool vertical = FDirection == voVertical;
    const bool after = FScale->FPosition == voAfter;
    const std::int64_t q = Pos(indicator->FValue);
    const std::int64_t h = FScale->FHeightMin;
    const std::int64_t e = vertical ? (after ? std::int64_t(meterLeft) + h : meterLeft)
                                    : (after ? std::int64_t(meterTop) + h : meterTop);
    switch (indicator->FShape) {
    case voLine:
        c.setPenColor(indicator->FColor);
        if (vertical)
            c.line(sat(e - h), int(q), sat(e + h), int(q));
        else
            c.line(int(q), sat(e - h), int(q), sat(e + h));
        break;
    case voBitmap: {
        const QImage &bmp = indicator->drawBitmap();
        const std::int64_t bw = bmp.width(), bh = bmp.height();
        if (vertical)
            c.drawBitmap(sat(after ? e + h : e - h), sat(q - bh / 2), bmp,
                         indicator->transparentColor(), after, false);
        else
            c.drawBitmap(sat(q - bw / 2), sat(after ? e + h : e - h), bmp,
                         indicator->transparentColor(), false, after);
        break;
    }
    case voTriangle: {
        c.setBrushColor(indicator->FColor);
        c.setPenColor(FAntiAlias ? indicator->FColor : FScale->FColor);
        const std::int64_t tip = after ? e - h : e + h;
        const std::int64_t base = after ? e + h : e - h;
        QPoint v[3];
        if (vertical) {
            v[0] = QPoint(sat(tip), int(q));
            v[1] = QPoint(sat(base), sat(q - 5));
            v[2] = QPoint(sat(base), sat(q + 5));
        } else {
            v[0] = QPoint(int(q), sat(tip));
            v[1] = QPoint(sat(q - 5), sat(base));
            v[2] = QPoint(sat(q + 5), sat(base));
        }
        c.polygon(v, 3);
        if (FAntiAlias) {
            for (int i = 0; i < 3; ++i) {
                const QPoint a = v[i], b = v[(i + 1) % 3];
                DrawWuLine(c, width(), height(), a.x(), a.y(), b.x(), b.y(), FScale->FColor);
            }
        }
        break;
    }
    }
}

// ---- unit-level functions

int MapValue(int PixelAtMax, int PixelAtMin, bool Linear, double Max, double Min, double Value)
{
    if (!(Max != Min) || std::isnan(Max) || std::isnan(Min))
        return 0;
    if (Value > Max)
        return PixelAtMax;
    if (!(Value >= Min))
        return PixelAtMin;
    const long double d = static_cast<long double>(PixelAtMax) - PixelAtMin;
    long double h;
    if (Linear) {
        h = PixelAtMin
            + d * (static_cast<long double>(Value) - Min) / (static_cast<long double>(Max) - Min);
    } else {
        const auto lg = [](long double x) { return x != 0 ? std::log10(x) : 5e-200L; };
        h = PixelAtMin + d * (lg(Value) - lg(Min)) / (lg(Max) - lg(Min));
    }
    const double stored = double(h);
    if (std::isnan(stored))
        return PixelAtMin;
    // Beyond the int range (a logarithmic value far below a Min of 0) saturates.
    constexpr double limit = double(std::int64_t(1) << 30);
    return int(std::nearbyint(std::clamp(stored, -limit, limit)));
}

int TickCount(double Max, double Min, double step)
{
    const long double q = (static_cast<long double>(Max) - Min) / step;
    if (std::isnan(q) || q >= 2147483648.0L || q <= -2147483649.0L)
        return 0;
    return int(q);
}

void DrawWuLine(MeterCanvas &canvas, int width, int height, double x0, double y0, double x1,
                double y1, TColor colour)
{
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const auto fpart = [](double v) { return v - std::floor(v); };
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
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        const int xi = int(x), yi = int(y);
        const TColor old = canvas.pixel(xi, yi);
        const auto blend = [c](int from, int to) {
            const long double v = static_cast<long double>(from) * (1 - static_cast<long double>(c))
                + static_cast<long double>(to) * c;
            return int(std::clamp(std::nearbyint(v), 0.0L, 255.0L));
        };
        canvas.setPixel(xi, yi,
                        tcolorFromRgb(blend(redOf(old), redOf(colour)),
                                      blend(greenOf(old), greenOf(colour)),
                                      blend(blueOf(old), blueOf(colour))));
    };

    double xend = std::nearbyint(x0);
    double yend = y0 + gradient * (xend - x0);
    double xgap = 1 - fpart(x0 + 0.5);
    const double xpxl1 = xend;
    const double ypxl1 = std::floor(yend);
    plot(xpxl1, ypxl1, (1 - fpart(yend)) * xgap);
    plot(xpxl1, ypxl1 + 1, fpart(yend) * xgap);
    double intery = yend + gradient;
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
    if (x < -skipAhead) {
        x = -skipAhead;
        intery = yend1 + gradient * (x - xpxl1);
    }
    for (; x <= last; ++x) {
        const double fy = std::floor(intery);
        plot(x, fy, 1 - fpart(intery));
        plot(x, fy + 1, fpart(intery));
        intery += gradient;
    }
}

// ---- scale labels

namespace wtd {

QString formatScaleNumber(double value, int decimals, const QLocale &locale)
{
    if (!std::isfinite(value))
        return {};
    decimals = std::clamp(decimals, 0, 18);
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // Eight significant digits decide the number of integer digits.
    const QString sci = QString::number(value, 'e', 7);
    const qsizetype ePos = sci.indexOf(u'e');
    const int exponent = sci.mid(ePos + 1).toInt();
    if (exponent + 1 > 8) {
        QString mantissa = sci.left(ePos);
        mantissa.replace(u'.', l.decimalPoint());
        const QString digits =
            QString::number(std::abs(exponent)).rightJustified(std::min(decimals, 4), u'0');
        return mantissa + u'E' + (exponent < 0 ? u'-' : u'+') + digits;
    }
    const int frac = std::max(0, std::min(decimals, 7 - exponent));
    QString text;
    if (frac < decimals) {
        const double rounded = QString::number(value, 'f', frac).toDouble();
        text = l.toString(rounded, 'f', decimals);
    } else {
        text = l.toString(value, 'f', decimals);
    }
    // A value that rounds to zero carries no sign.
    bool nonZero = false;
    for (QChar ch : text) {
        if (ch.isDigit() && ch != u'0') {
            nonZero = true;
            break;
        }
    }
    if (!nonZero && text.startsWith(l.negativeSign()))
        text.remove(0, l.negativeSign().size());
    return text;
}

QString formatScaleLabel(double value, int decimals, const QString &pattern, const QLocale &locale)
{
    if (!std::isfinite(value))
        return {};
    return format(pattern, {formatScaleNumber(value, decimals, locale)}, locale);
}

} // namespace wtd
