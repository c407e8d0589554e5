/*
 * Guards the meter's properties and reports changes through one callback. Scale setters refuse
 * values that do not fit and pass the rest to storeIfChanged(). Changed() stays silent while an
 * update is open; closing the outermost one reports once, even if nothing was altered.
 */
#include "meter/MeterModel.h"

#include "meter/MeterCanvas.h"

#include <cmath>

namespace wtd {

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

void TVrPersistent::storeIfChanged(double &field, double value)
{
    if (std::isfinite(value) && assignIfChanged(field, value))
        Changed();
}

// ---- TvrLineMeterScale

void TvrLineMeterScale::setScaleType(TVrScaleType value)
{
    // Zero passes; with FMin at -5 the switch is ignored until the minimum is raised.
    if (value == voLogarithmic && (FMax < 0 || FMin < 0))
        return;
    storeIfChanged(FScaleType, value);
}

void TvrLineMeterScale::setMax(double value)
{
    if (FScaleType == voLogarithmic && value < 0)
        return;
    storeIfChanged(FMax, value);
}

void TvrLineMeterScale::setMin(double value)
{
    if (FScaleType == voLogarithmic && value < 0)
        return;
    storeIfChanged(FMin, value);
}

// ---- TVrLiniarIndicator

TVrLiniarIndicator::TVrLiniarIndicator(QObject *parent)
    : TVrPersistent(parent)
{
}

QImage TVrLiniarIndicator::defaultBitmap()
{
    static const QImage picture(QStringLiteral(":/meter/TIWRIGHT.bmp"));
    return picture;
}

void TVrLiniarIndicator::setBitmap(const QImage &value)
{
    FBitmap = value;
    BitmapChanged();
}

void TVrLiniarIndicator::LoadDefaultBitmap() const
{
    if (m_bitmapReady)
        return;
    m_bitmapReady = true;
    if (FBitmap.isNull())
        FBitmap = defaultBitmap();
    // Read before the conversion to RGB32, which would hide that a bitmap had only two colors.
    m_transparentColor = MeterCanvas::transparentColorOf(FBitmap);
    m_drawBitmap = FBitmap.isNull() ? QImage() : FBitmap.convertToFormat(QImage::Format_RGB32);
}

void TVrLiniarIndicator::BitmapChanged()
{
    // Cleared before notifying, so a listener that loads the bitmap at once gets the new one.
    m_bitmapReady = false;
    Changed();
}

} // namespace wtd
