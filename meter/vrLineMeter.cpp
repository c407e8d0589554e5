#include "meter/vrLineMeter.h"

#include "meter/MeterAccessible.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace wtd {

TvrLineMeter::TvrLineMeter(QWidget *owner)
    : QWidget(owner)
{
    LineMeterAccessible::installFactory();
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
    if (assignIfChanged(FAntiAlias, value))
        updateControlCanvas();
}

void TvrLineMeter::setDirection(TVrDirection value)
{
    if (value == FDirection)
        return;
    if (!FLoading)
        resize(height(), width());
    FDirection = value;
    updateControlCanvas();
}

void TvrLineMeter::setShowRegions(bool value)
{
    if (assignIfChanged(FShowRegions, value))
        updateControlCanvas();
}

void TvrLineMeter::setShowCaption(bool value)
{
    if (assignIfChanged(FShowCaption, value))
        updateControlCanvas();
}

void TvrLineMeter::setColor(TColor value)
{
    if (assignIfChanged(FColor, value))
        update();
}

void TvrLineMeter::setFontColor(TColor value)
{
    if (assignIfChanged(FFontColor, value))
        update();
}

void TvrLineMeter::setTransparent(bool value)
{
    if (assignIfChanged(FTransparent, value))
        updateControlCanvas();
}

void TvrLineMeter::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    updateControlCanvas();
}

void TvrLineMeter::endUpdateIfChanged()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0 && m_repaintHeld)
        updateControlCanvas();
}

void TvrLineMeter::endLoad()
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

QString TvrLineMeter::accessibleLevelText() const
{
    return m_accessibleLevelText ? m_accessibleLevelText() : valueText();
}

void TvrLineMeter::setAccessibleLevelText(std::function<QString()> text)
{
    m_accessibleLevelText = std::move(text);
}

// The reading is part of the meter's accessible name.
void TvrLineMeter::announceLevel()
{
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TvrLineMeter::ScaleChanged(TVrPersistent *)
{
    updateControlCanvas();
}

void TvrLineMeter::RegionChanged(TVrPersistent *sender)
{
    if (sender == FRegion1 && m_levelSource == LevelSource::Region1End && !FLoading)
        announceLevel();
    updateControlCanvas();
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
    updateControlCanvas();
}

void TvrLineMeter::updateControlCanvas()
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
    if (FTransparent
        && (m_background.size() != imageSize() || m_backgroundRatio != devicePixelRatio()))
        captureBackground();
    Paint();
}

void TvrLineMeter::captureBackground()
{
    QWidget *parent = parentWidget();
    if (!parent || width() <= 0 || height() <= 0) {
        m_background = QImage();
        return;
    }
    QImage background(imageSize(), QImage::Format_RGB32);
    background.setDevicePixelRatio(devicePixelRatio());
    background.fill(toQRgb(FColor));
    parent->render(&background, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    background.setDevicePixelRatio(1);
    m_background = background;
    m_backgroundRatio = devicePixelRatio();
}

void TvrLineMeter::paintEvent(QPaintEvent *)
{
    if (m_blitOnly) {
        blitImage();
        return;
    }
    if (FTransparent)
        captureBackground();
    m_inPaintEvent = true;
    const auto reset = qScopeGuard([this] { m_inPaintEvent = false; });
    Paint();
}

// The image holds the widget's device pixels; the painter is set to count in them too, so the
// copy is one to one, never stretched.
void TvrLineMeter::blitImage()
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal ratio = devicePixelRatio();
    if (ratio != 1)
        p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    p.drawImage(0, 0, m_image);
}

QSize TvrLineMeter::imageSize() const
{
    // Layout size times the ratio, rounded as the canvas rounds every coordinate.
    const qreal ratio = devicePixelRatio();
    const auto scaled = [ratio](int v) { return std::max(int(std::lround(ratio * v)), 1); };
    return QSize(scaled(width()), scaled(height()));
}

bool TvrLineMeter::event(QEvent *event)
{
    // Moved to a screen of another pixel ratio: the background and the picture are rebuilt for it.
    if (event->type() == QEvent::ScreenChangeInternal) {
        m_background = QImage();
        update();
    }
    return QWidget::event(event);
}

void TvrLineMeter::copyToScreen(const QRect &area)
{
    if (m_inPaintEvent) {
        blitImage();
        return;
    }
    if (!isVisible())
        return;
    m_blitOnly = true;
    repaint(area);
    m_blitOnly = false;
}

TvrLineMeter::LayerKey TvrLineMeter::layerKey() const
{
    LayerKey k;
    k.size = imageSize();
    k.ratio = devicePixelRatio();
    k.background = FTransparent ? m_background.cacheKey() : 0;
    k.transparent = FTransparent;
    k.color = FColor;
    k.fontColor = FFontColor;
    k.font = font();
    k.locale = QLocale();
    k.caption = FShowCaption ? FCaption : QString();
    k.showCaption = FShowCaption;
    k.direction = FDirection;
    const TvrLineMeterScale &s = *FScale;
    k.scaleColor = s.FColor;
    k.scaleType = s.FScaleType;
    k.step = s.FStep;
    k.smallStep = s.FSmallStep;
    k.max = s.FMax;
    k.min = s.FMin;
    k.formatText = s.FFormatText;
    k.offset = s.Foffset;
    k.heightMax = s.FHeightMax;
    k.heightMin = s.FHeightMin;
    k.visible = s.FVisible;
    k.position = s.FPosition;
    k.decimals = s.Fdecimals;
    return k;
}

QRect TvrLineMeter::bandsRect()
{
    QRect bands;
    if (!FShowRegions)
        return bands;
    const AxisMap ax = axisMap();
    for (TvrRegion *region : {FRegion1, FRegion2, FRegion3}) {
        if (!region->FVisible)
            continue;
        const int across = barStart(ax).y();
        const QPoint from = ax.point(positionOf(region->FFromValue), across);
        const QPoint to = ax.point(positionOf(region->FToValue),
                                   saturate(std::int64_t(across) + barSize(ax).y()));
        // The pixels fillRect covers: a reversed pair covers the far edge + 1 … the near one.
        const auto span = [](int a, int b) {
            return a <= b ? std::pair(a, b) : std::pair(b + 1, a + 1);
        };
        const auto [x0, x1] = span(from.x(), to.x());
        const auto [y0, y1] = span(from.y(), to.y());
        const QPoint topLeft = DestCanvas->toDevice(QPoint(x0, y0));
        const QPoint bottomRight = DestCanvas->toDevice(QPoint(x1, y1));
        bands |= QRect(topLeft, bottomRight - QPoint(1, 1));
    }
    return bands.intersected(QRect(QPoint(0, 0), imageSize()));
}

namespace {

// The rows of `area` (device pixels) of `to` from `from`, both of one size.
void copyRows(QImage &to, const QImage &from, const QRect &area)
{
    const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
    const qsizetype left = qsizetype(area.left()) * qsizetype(sizeof(QRgb));
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(to.scanLine(y) + left, from.constScanLine(y) + left, rowBytes);
}

void fillRows(QImage &image, QRgb color, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(row + area.left(), row + area.left() + area.width(), color);
    }
}

} // namespace

// Ticks are opaque pixels of the scale's colour: drawn once on a clear image, they are kept as
// the runs they cover, and laid wherever DrawTicks would draw them from then on. The canvas is
// left without an image.
void TvrLineMeter::collectTickRuns(const QSize &size, qreal ratio)
{
    m_tickRuns.clear();
    QImage ticks(size, QImage::Format_ARGB32);
    ticks.fill(Qt::transparent);
    m_imageCanvas.setImage(&ticks, ratio);
    DrawTicks();
    for (int y = 0; y < ticks.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(ticks.constScanLine(y));
        for (int x = 0; x < ticks.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < ticks.width() && row[end] == row[x])
                ++end;
            m_tickRuns.push_back({y, x, end, row[x]});
            x = end;
        }
    }
    m_imageCanvas.setImage(nullptr);
}

void TvrLineMeter::overlayTicks(QImage &image, const QRect &area)
{
    for (const TickRun &run : m_tickRuns) {
        if (run.y < area.top() || run.y > area.bottom())
            continue;
        const int left = std::max(run.left, area.left());
        const int right = std::min(run.right, area.right() + 1);
        if (left >= right)
            continue;
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(run.y));
        std::fill(row + left, row + right, run.color);
    }
}

// The scale changes far less often than the bands and markers do. Its picture is kept in two
// layers: what lies under the bands (background and caption) and the whole scale over it (labels
// and ticks). A paint puts back the scale layer where the last paint drew bands and markers, the
// first layer where the bands go, and draws the bands, the labels and ticks inside them, and the
// markers: the same order, and so the same pixels, as drawing every step afresh.
void TvrLineMeter::Paint()
{
    ++m_paintCount;
    const int W = width(), H = height();
    const qreal ratio = devicePixelRatio();
    const QSize size = imageSize();
    QRect changed; // device pixels that may differ from the last picture
    {
        // DestCanvas goes back to the control's own canvas also when a step fails.
        const auto restore = qScopeGuard([this] { DestCanvas = &m_ownCanvas; });
        DestCanvas = &m_imageCanvas;
        CalcMeterRect();
        const LayerKey key = layerKey();
        const bool rebuild = !(key == m_layerKey) || m_scaleLayer.isNull();
        // A new caption text alone (the distance meter's, on every distance step) redraws only
        // the rows the old and the new caption cover; the rest of both layers stays.
        LayerKey sameCaption = key;
        sameCaption.caption = m_layerKey.caption;
        const bool captionOnly = rebuild && !m_scaleLayer.isNull() && key.showCaption
            && m_layerKey.showCaption && sameCaption == m_layerKey && m_scaleLayer.size() == size;
        QRect captionRows; // device pixels
        if (captionOnly) {
            m_layerKey = key;
            m_imageCanvas.setImage(&m_underBands, ratio);
            beginText();
            const int rows = std::max(m_captionHeight, DestCanvas->textHeight(FCaption));
            captionRows = QRect(0, 0, size.width(), DestCanvas->toDevice(rows) + 1)
                              .intersected(QRect(QPoint(0, 0), size));
            if (FTransparent && m_background.size() == size && m_backgroundRatio == ratio)
                copyRows(m_underBands, m_background, captionRows);
            else
                fillRows(m_underBands, toQRgb(FColor), captionRows);
            m_imageCanvas.setTextClip(captionRows);
            DrawCaption();
            copyRows(m_scaleLayer, m_underBands, captionRows);
            m_imageCanvas.setImage(&m_scaleLayer, ratio);
            m_imageCanvas.setTextClip(captionRows);
            DrawMinLabel();
            DrawMaxLabel();
            DrawStepLabels();
            // Outside the caption's rows the ticks are there already.
            overlayTicks(m_scaleLayer, captionRows);
            m_imageCanvas.setTextClip(QRect());
            m_captionHeight = DestCanvas->textHeight(FCaption);
        } else if (rebuild) {
            m_layerKey = key;
            if (FTransparent && m_background.size() == size && m_backgroundRatio == ratio) {
                m_underBands = m_background;
            } else {
                m_underBands = QImage(size, QImage::Format_RGB32);
                m_underBands.fill(toQRgb(FColor));
            }
            m_imageCanvas.setImage(&m_underBands, ratio);
            DrawCaption();
            m_captionHeight = FShowCaption ? DestCanvas->textHeight(FCaption) : 0;
            m_scaleLayer = m_underBands.copy();
            m_imageCanvas.setImage(&m_scaleLayer, ratio);
            DrawMinLabel();
            DrawMaxLabel();
            DrawStepLabels();
            collectTickRuns(size, ratio);
            overlayTicks(m_scaleLayer, m_scaleLayer.rect());
        }
        // Rows left ... right of `area` from `layer` into the picture.
        const auto copyFrom = [this](const QImage &layer, const QRect &area) {
            const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
            const qsizetype stride = m_image.bytesPerLine(), from = layer.bytesPerLine();
            const qsizetype left = qsizetype(area.left()) * qsizetype(sizeof(QRgb));
            uchar *d = m_image.bits() + area.top() * stride + left;
            const uchar *s = layer.constBits() + area.top() * from + left;
            for (int y = area.top(); y <= area.bottom(); ++y, d += stride, s += from)
                std::memcpy(d, s, rowBytes);
        };
        if ((rebuild && !captionOnly) || m_image.size() != size || !m_image.isDetached()) {
            m_image = QImage(size, QImage::Format_RGB32);
            changed = m_image.rect();
            copyFrom(m_scaleLayer, changed);
        } else {
            changed = m_drawnOver | captionRows;
            if (!m_drawnOver.isEmpty())
                copyFrom(m_scaleLayer, m_drawnOver);
            if (!captionRows.isEmpty())
                copyFrom(m_scaleLayer, captionRows);
        }
        m_imageCanvas.setImage(&m_image, ratio);
        const QRect bands = bandsRect();
        if (!bands.isEmpty()) {
            copyFrom(m_underBands, bands);
            DrawRegions();
            m_imageCanvas.setTextClip(bands);
            const auto unclip = qScopeGuard([this] { m_imageCanvas.setTextClip(QRect()); });
            DrawMinLabel();
            DrawMaxLabel();
            DrawStepLabels();
            // Outside the bands the ticks land on themselves.
            overlayTicks(m_image, bands);
        }
        m_imageCanvas.resetTouched();
        DrawIndicators();
        m_drawnOver = (bands | m_imageCanvas.touched()).intersected(m_image.rect());
        changed |= m_drawnOver;
    }
    if (W > 0 && H > 0 && !changed.isEmpty()) {
        // The logical rectangle that holds the changed device pixels.
        const QRect area(
            QPoint(int(std::floor(changed.left() / ratio)), int(std::floor(changed.top() / ratio))),
            QPoint(int(std::ceil((changed.right() + 1) / ratio)) - 1,
                   int(std::ceil((changed.bottom() + 1) / ratio)) - 1));
        copyToScreen(area);
    }
}

} // namespace wtd
