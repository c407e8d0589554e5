#pragma once

#include "core/Colors.h"
#include "meter/vrTypemeter.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>

namespace wtd {

class TvrLineMeter;

// Stores `value` in `field` when the two differ; tells whether it did.
template<typename T>
bool assignIfChanged(T &field, const std::type_identity_t<T> &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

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

    // The setters' one rule: a new value is stored and notified, an equal one is ignored.
    template<typename T>
    void storeIfChanged(T &field, const std::type_identity_t<T> &value)
    {
        if (assignIfChanged(field, value))
            Changed();
    }
    // The same for a number, refusing one that is not finite.
    void storeIfChanged(double &field, double value);

    int FUpdateCount = 0;
    ChangeEvent FOnChange;
};

class TvrLineMeterScale : public TVrPersistent
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ color WRITE setColor)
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

    TColor color() const { return FColor; }
    void setColor(TColor value) { storeIfChanged(FColor, value); }
    int decimals() const { return Fdecimals; }
    void setDecimals(int value) { storeIfChanged(Fdecimals, value); }
    QString formatText() const { return FFormatText; }
    void setFormatText(const QString &value) { storeIfChanged(FFormatText, value); }
    TVrScaleType scaleType() const { return FScaleType; }
    // A switch to logarithmic is refused while Max or Min is negative.
    void setScaleType(TVrScaleType value);
    double max() const { return FMax; }
    // Refused when not finite, or negative on a logarithmic scale.
    void setMax(double value);
    double min() const { return FMin; }
    void setMin(double value);
    TVrPosition position() const { return FPosition; }
    void setPosition(TVrPosition value) { storeIfChanged(FPosition, value); }
    int offset() const { return Foffset; }
    void setOffset(int value) { storeIfChanged(Foffset, value); }
    double step() const { return FStep; }
    void setStep(double value) { storeIfChanged(FStep, value); }
    double smallStep() const { return FSmallStep; }
    void setSmallStep(double value) { storeIfChanged(FSmallStep, value); }
    int heightMax() const { return FHeightMax; }
    void setHeightMax(int value) { storeIfChanged(FHeightMax, value); }
    int heightMin() const { return FHeightMin; }
    void setHeightMin(int value) { storeIfChanged(FHeightMin, value); }
    bool isVisible() const { return FVisible; }
    void setVisible(bool value) { storeIfChanged(FVisible, value); }

private:
    friend class TvrLineMeter;

    TColor FColor = clNavy;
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
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(double FromValue READ fromValue WRITE setFromValue)
    Q_PROPERTY(double ToValue READ toValue WRITE setToValue)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
public:
    explicit TvrRegion(QObject *parent = nullptr)
        : TVrPersistent(parent)
    {
    }

    TColor color() const { return FColor; }
    void setColor(TColor value) { storeIfChanged(FColor, value); }
    double fromValue() const { return FFromValue; }
    void setFromValue(double value) { storeIfChanged(FFromValue, value); }
    double toValue() const { return FToValue; }
    void setToValue(double value) { storeIfChanged(FToValue, value); }
    bool isVisible() const { return FVisible; }
    void setVisible(bool value) { storeIfChanged(FVisible, value); }

private:
    friend class TvrLineMeter;
    TColor FColor = clBlack;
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
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
public:
    explicit TVrLiniarIndicator(QObject *parent = nullptr);

    double value() const { return FValue; }
    void setValue(double value) { storeIfChanged(FValue, value); }
    const QImage &bitmap() const
    {
        LoadDefaultBitmap();
        return FBitmap;
    }
    // Copies the picture without comparing; an empty one brings back the default picture.
    void setBitmap(const QImage &value);
    TvrIndicatorShape shape() const { return FShape; }
    void setShape(TvrIndicatorShape value) { storeIfChanged(FShape, value); }
    TColor color() const { return FColor; }
    void setColor(TColor value) { storeIfChanged(FColor, value); }
    bool isVisible() const { return FVisible; }
    void setVisible(bool value) { storeIfChanged(FVisible, value); }

    // The picture as drawn (RGB32) and its transparent color.
    const QImage &drawBitmap() const
    {
        LoadDefaultBitmap();
        return m_drawBitmap;
    }
    TColor transparentColor() const
    {
        LoadDefaultBitmap();
        return m_transparentColor;
    }

    // The program's default indicator picture, "TIWRIGHT": 6 x 9, a blue arrow on olive.
    static QImage defaultBitmap();

private:
    friend class TvrLineMeter;
    // Prepares the picture on its first use: most indicators are never drawn as one, and reading
    // the default picture is the only image file read at start-up.
    void LoadDefaultBitmap() const;
    void BitmapChanged();

    double FValue = 0;
    mutable QImage FBitmap;
    TvrIndicatorShape FShape = voBitmap;
    TColor FColor = clBlue;
    bool FVisible = true;

    mutable bool m_bitmapReady = false;
    mutable QImage m_drawBitmap;
    mutable TColor m_transparentColor = clWhite;
};

} // namespace wtd
