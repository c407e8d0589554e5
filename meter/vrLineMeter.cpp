#include "meter/vrLineMeter.h"

#include "meter/MeterAccessible.h"

#include "core/PaintCache.h"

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
        && (paintFromScratch() || m_background.size() != imageSize()
            || m_backgroundRatio != devicePixelRatio()))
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

void TvrLineMeter::fillBackground(QImage &image, const QRect &area) const
{
    if (FTransparent && m_background.size() == image.size()
        && m_backgroundRatio == devicePixelRatio()) {
        const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
        const qsizetype left = qsizetype(area.left()) * qsizetype(sizeof(QRgb));
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(image.scanLine(y) + left, m_background.constScanLine(y) + left, rowBytes);
        return;
    }
    const QRgb color = toQRgb(FColor);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(row + area.left(), row + area.left() + area.width(), color);
    }
}

// The steps in their order: background, caption, bands, labels, ticks, markers; then the picture
// goes to the screen. From scratch every step draws on a new picture; otherwise the scale, which
// changes far less often than the bands and markers, comes from the meter's layer.
void TvrLineMeter::Paint()
{
    ++m_paintCount;
    QRect changed; // device pixels that may differ from the last picture
    {
        // DestCanvas goes back to the control's own canvas also when a step fails.
        const auto restore = qScopeGuard([this] { DestCanvas = &m_ownCanvas; });
        DestCanvas = &m_imageCanvas;
        CalcMeterRect();
        changed = paintFromScratch() ? paintAfresh() : paintWithLayers();
    }
    if (width() > 0 && height() > 0 && !changed.isEmpty()) {
        // The logical rectangle that holds the changed device pixels.
        const qreal ratio = devicePixelRatio();
        const QRect area(
            QPoint(int(std::floor(changed.left() / ratio)), int(std::floor(changed.top() / ratio))),
            QPoint(int(std::ceil((changed.right() + 1) / ratio)) - 1,
                   int(std::ceil((changed.bottom() + 1) / ratio)) - 1));
        copyToScreen(area);
    }
}

// Reads no cache and leaves them all as they were: a fresh paint between two paints with layers
// changes nothing on them but the picture, which the next one takes as drawn over everywhere.
QRect TvrLineMeter::paintAfresh()
{
    m_image = QImage(imageSize(), QImage::Format_RGB32);
    m_drawnOver = m_image.rect();
    fillBackground(m_image, m_image.rect());
    MeterCanvas canvas; // with text measured and rendered for this paint alone
    canvas.setImage(&m_image, devicePixelRatio());
    DestCanvas = &canvas;
    const auto restore = qScopeGuard([this] { DestCanvas = &m_imageCanvas; });
    DrawCaption();
    DrawRegions();
    DrawMinLabel();
    DrawMaxLabel();
    DrawStepLabels();
    DrawTicks();
    DrawIndicators();
    return m_image.rect();
}

void TvrLineMeter::paintLayer(const MeterLayers::Key &key)
{
    const qreal ratio = devicePixelRatio();
    // Keyed only once painted whole: after a step that fails, the next paint starts afresh.
    m_layers.setKey({});
    QImage &layer = m_layers.layer();
    layer = QImage(key.size, QImage::Format_RGB32);
    fillBackground(layer, layer.rect());
    m_imageCanvas.setImage(&layer, ratio);
    DrawCaption();
    m_layers.setCaptionHeight(FShowCaption ? DestCanvas->textHeight(FCaption) : 0);
    DrawMinLabel();
    DrawMaxLabel();
    DrawStepLabels();
    // The ticks alone on a clear image, kept as runs to lay over the bands of later paints.
    QImage ticks(key.size, QImage::Format_ARGB32);
    ticks.fill(Qt::transparent);
    m_imageCanvas.setImage(&ticks, ratio);
    DrawTicks();
    m_imageCanvas.setImage(nullptr);
    m_layers.collectTicks(ticks);
    m_layers.overlayTicks(layer, layer.rect());
    m_layers.setKey(key);
}

QRect TvrLineMeter::paintCaptionRows(const MeterLayers::Key &key)
{
    m_layers.setKey({});
    QImage &layer = m_layers.layer();
    m_imageCanvas.setImage(&layer, devicePixelRatio());
    beginText();
    const int rows = std::max(m_layers.captionHeight(), DestCanvas->textHeight(FCaption));
    const QRect captionRows =
        QRect(0, 0, layer.width(), DestCanvas->toDevice(rows) + 1).intersected(layer.rect());
    fillBackground(layer, captionRows);
    m_imageCanvas.setTextClip(captionRows);
    const auto unclip = qScopeGuard([this] { m_imageCanvas.setTextClip(QRect()); });
    DrawCaption();
    DrawMinLabel();
    DrawMaxLabel();
    DrawStepLabels();
    m_layers.overlayTicks(layer, captionRows); // DrawTicks, within the rows
    m_layers.setCaptionHeight(DestCanvas->textHeight(FCaption));
    m_layers.setKey(key);
    return captionRows;
}

// The picture is the layer, with the bands and markers drawn over it. Where the last paint drew
// them the layer is put back; within the bands every step from the background on is drawn again,
// so the pixels are those of drawing every step afresh.
QRect TvrLineMeter::paintWithLayers()
{
    const QSize size = imageSize();
    const MeterLayers::Key key = MeterLayers::key(*this);
    QRect captionRows; // device pixels
    bool whole = m_image.size() != size || !m_image.isDetached();
    if (m_layers.differsInCaptionOnly(key)) {
        // A new caption text alone (the distance meter's, on every distance step).
        captionRows = paintCaptionRows(key);
    } else if (!m_layers.isFor(key)) {
        paintLayer(key);
        whole = true;
    }
    QRect changed;
    if (whole) {
        m_image = QImage(size, QImage::Format_RGB32);
        changed = m_image.rect();
        m_layers.copyTo(m_image, changed);
    } else {
        changed = m_drawnOver | captionRows;
        for (const QRect &area : {m_drawnOver, captionRows}) {
            if (!area.isEmpty())
                m_layers.copyTo(m_image, area);
        }
    }
    m_imageCanvas.setImage(&m_image, devicePixelRatio());
    const QRect bands = bandsRect();
    if (!bands.isEmpty()) {
        fillBackground(m_image, bands);
        m_imageCanvas.setTextClip(bands);
        const auto unclip = qScopeGuard([this] { m_imageCanvas.setTextClip(QRect()); });
        DrawCaption();
        DrawRegions();
        DrawMinLabel();
        DrawMaxLabel();
        DrawStepLabels();
        m_layers.overlayTicks(m_image, bands); // DrawTicks, within the bands
    }
    m_imageCanvas.resetTouched();
    DrawIndicators();
    m_drawnOver = (bands | m_imageCanvas.touched()).intersected(m_image.rect());
    return changed | m_drawnOver;
}

} // namespace wtd
