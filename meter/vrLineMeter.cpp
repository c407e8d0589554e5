#include "meter/vrLineMeter.h"

#include "meter/MeterAccessible.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <initializer_list>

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
    if (FTransparent && m_background.size() != size())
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
    QImage background(size(), QImage::Format_RGB32);
    background.fill(toQRgb(FColor));
    parent->render(&background, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    m_background = background;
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

// The image holds one pixel per logical pixel, the unit of the meter's pixel rules. On a screen
// with a device pixel ratio above 1 each of them becomes a block of device pixels (2 x 2 at 200 %):
// never a blend of neighbours, so edges and text stay sharp; at 150 % the blocks alternate between
// 1 and 2.
void TvrLineMeter::blitImage()
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(0, 0, m_image);
}

void TvrLineMeter::copyToScreen()
{
    if (m_inPaintEvent) {
        blitImage();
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
        const auto restore = qScopeGuard([this] { DestCanvas = &m_ownCanvas; });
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
        copyToScreen();
}

} // namespace wtd
