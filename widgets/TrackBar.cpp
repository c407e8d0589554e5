#include "widgets/TrackBar.h"

#include "core/AccessibleFactory.h"
#include "widgets/AccessibleEvents.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace wtd {

using namespace trackbar;

namespace {

constexpr int thumbWidth = 24;
constexpr int thumbHeight = 17; // odd: centred on its value's row
constexpr int trackWidth = 6;
constexpr int gap = 3;
constexpr qreal thumbRounding = 5; // corner ellipse of 10 x 10
constexpr int wheelNotch = 120;    // QWheelEvent::angleDelta of one notch

// Label widths are measured on every label up to this count, on the two end labels beyond it.
constexpr int measuredLabels = 500;

std::optional<Key> keyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    default:
        return std::nullopt;
    }
}

// A slider to assistive technology: position, range and step through the value interface; a value
// set from there goes through setPosition, as a write from code does.
class TrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TrackBarAccessible(TrackBar *bar)
        : QAccessibleWidget(bar, QAccessible::Slider)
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
            return bar()->valueText();
        if (t == QAccessible::Description && bar()->hasAccessibleValueText())
            return bar()->valueText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->position(); }
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (ok)
            bar()->setPosition(v);
    }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->accessibleIncrement(); }

private:
    TrackBar *bar() const { return static_cast<TrackBar *>(widget()); }
};

QAccessibleInterface *trackBarAccessibleFactory(const QString &, QObject *object)
{
    if (auto *bar = qobject_cast<TrackBar *>(object))
        return new TrackBarAccessible(bar);
    return nullptr;
}

} // namespace

TrackBar::TrackBar(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleFactory(trackBarAccessibleFactory);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pacerTimer.setSingleShot(true);
    connect(&m_pacerTimer, &QTimer::timeout, this, &TrackBar::sayKeptPosition);
}

QString TrackBar::valueText() const
{
    if (m_accessibleValueText)
        return m_accessibleValueText();
    return locale().toString(m_position, 'g', 15);
}

void TrackBar::setAccessibleValueText(std::function<QString()> text)
{
    m_accessibleValueText = std::move(text);
}

void TrackBar::setValueDecimals(std::function<int(double)> decimals)
{
    m_valueDecimals = std::move(decimals);
}

double TrackBar::accessibleIncrement() const
{
    if (!m_valueDecimals)
        return m_range.step;
    return std::pow(10.0, -m_valueDecimals(m_position));
}

void TrackBar::announcePosition()
{
    const auto now = AnnouncementPacer::Clock::now();
    if (m_pacer.changed(now)) {
        sayPosition();
        return;
    }
    if (const auto at = m_pacer.dueAt(); at && !m_pacerTimer.isActive())
        m_pacerTimer.start(std::chrono::ceil<std::chrono::milliseconds>(*at - now));
}

void TrackBar::sayKeptPosition()
{
    const auto now = AnnouncementPacer::Clock::now();
    if (m_pacer.due(now))
        sayPosition();
    else if (const auto at = m_pacer.dueAt())
        m_pacerTimer.start(std::chrono::ceil<std::chrono::milliseconds>(*at - now));
}

void TrackBar::setRepeating(bool repeating)
{
    if (repeating) {
        m_pacer.hold();
        return;
    }
    m_pacerTimer.stop();
    if (m_pacer.release(AnnouncementPacer::Clock::now()))
        sayPosition();
}

// With a value text, the move goes out as the new description alone: a reader that also got the
// value change would speak the bare number first, then the text, as two utterances.
void TrackBar::sayPosition()
{
    if (m_accessibleValueText) {
        announceDescription(this, m_accessibleValueText());
        return;
    }
    QAccessibleValueChangeEvent event(this, m_position);
    QAccessible::updateAccessibility(&event);
}

void TrackBar::setMinimum(double value)
{
    if (!std::isfinite(value) || value == m_range.minimum)
        return;
    m_range.minimum = value;
    if (m_position < value) {
        m_position = value;
        announcePosition();
    }
    settingsChanged();
}

void TrackBar::setMaximum(double value)
{
    if (!std::isfinite(value) || value == m_range.maximum)
        return;
    m_range.maximum = value;
    if (m_position > value) {
        m_position = value;
        announcePosition();
    }
    settingsChanged();
}

void TrackBar::setPosition(double value, Announce announce)
{
    if (!acceptsPosition(value, m_position, m_range))
        return;
    const QRect before = thumbRect();
    m_position = value;
    repaintThumb(before);
    if (announce == Announce::Yes)
        announcePosition();
    Q_EMIT positionChanged(m_position);
}

// The thumb with its focus frame, at its old and its new place.
QRegion TrackBar::thumbMoveArea(const QRect &before) const
{
    const auto area = [](const QRect &thumb) { return thumb.adjusted(-4, -4, 4, 4); };
    return QRegion(area(before)) + area(thumbRect());
}

void TrackBar::repaintThumb(const QRect &before)
{
    repaint(thumbMoveArea(before));
}

void TrackBar::setStep(double value)
{
    if (!(value > 0) || !std::isfinite(value) || value == m_range.step)
        return;
    m_range.step = value;
    settingsChanged();
}

void TrackBar::setSnapMargin(double value)
{
    if (std::isnan(value) || value == m_snapMargin)
        return;
    m_snapMargin = value;
}

void TrackBar::setSnapToTickMarks(bool on)
{
    m_snapToTickMarks = on;
}

void TrackBar::setValueFormat(const QString &format)
{
    if (format == m_valueFormat)
        return;
    m_valueFormat = format;
    settingsChanged();
}

void TrackBar::setTickMarkSize(int size)
{
    size = std::max(0, size);
    if (size == m_tickMarkSize)
        return;
    m_tickMarkSize = size;
    settingsChanged();
}

void TrackBar::setTickMarkColor(TColor color)
{
    if (color == m_tickMarkColor)
        return;
    m_tickMarkColor = color;
    update();
}

void TrackBar::setBackgroundColor(TColor color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

void TrackBar::settingsChanged()
{
    m_labelWidth = -1;
    updateGeometry();
    update();
}

QString TrackBar::tickLabel(int k) const
{
    return trackbar::tickLabel(m_range, k, m_valueFormat, locale());
}

int TrackBar::labelWidth() const
{
    if (m_labelWidth >= 0)
        return m_labelWidth;
    const QFontMetrics fm(font());
    const int n = tickCount(m_range);
    int w = 0;
    for (int k = 0; k <= n; ++k) {
        if (n > measuredLabels && k != 0 && k != n)
            continue;
        w = std::max(w, fm.horizontalAdvance(tickLabel(k)));
    }
    m_labelWidth = w;
    return w;
}

TrackBar::Layout TrackBar::layout() const
{
    Layout l;
    const int group = thumbWidth + gap + m_tickMarkSize + gap + labelWidth();
    l.thumbLeft = std::max(0, (width() - group) / 2);
    l.trackLeft = l.thumbLeft + (thumbWidth - trackWidth) / 2;
    l.tickLeft = l.thumbLeft + thumbWidth + gap;
    l.labelLeft = l.tickLeft + m_tickMarkSize + gap;

    // Room for half the thumb and half a label above the top tick and below the bottom one.
    const int half = std::max(thumbHeight / 2, QFontMetrics(font()).height() / 2) + 1;
    l.top = half;
    l.bottom = std::max(l.top, height() - 1 - half);
    return l;
}

int TrackBar::trackBottom() const
{
    return layout().bottom;
}

int TrackBar::trackTop() const
{
    return layout().top;
}

int TrackBar::yOfValue(double value) const
{
    const Layout l = layout();
    return l.bottom - int(std::lround(distanceOf(value, l.bottom - l.top, m_range)));
}

QRect TrackBar::thumbRect() const
{
    const Layout l = layout();
    const int y = yOfValue(m_position);
    return QRect(l.thumbLeft, y - thumbHeight / 2, thumbWidth, thumbHeight);
}

QSize TrackBar::sizeHint() const
{
    return QSize(thumbWidth + gap + m_tickMarkSize + gap + labelWidth() + 2, 200);
}

QSize TrackBar::minimumSizeHint() const
{
    return QSize(thumbWidth, 2 * thumbHeight);
}

void TrackBar::paintEvent(QPaintEvent *event)
{
    const Layout l = layout();
    const int length = l.bottom - l.top;
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_backgroundColor));

    // Track, ticks and thumb are placed in device pixels: an edge at layout coordinate v lands on
    // round(ratio v), a line is round(ratio) pixels thick (at least 1). Labels are laid out in
    // layout coordinates and drawn by Qt at the device resolution.
    const qreal ratio = devicePixelRatio();
    const auto dev = [ratio](qreal v) { return int(std::lround(ratio * v)); };
    const int line = std::max(1, int(std::lround(ratio)));
    const QTransform deviceSpace = QTransform::fromScale(1 / ratio, 1 / ratio);
    // Device pixels from layout edges: columns left … right − 1, rows top … bottom − 1.
    const auto deviceRect = [&](int left, int top, int right, int bottom) {
        return QRect(dev(left), dev(top), dev(right) - dev(left), dev(bottom) - dev(top));
    };
    p.setWorldTransform(deviceSpace);

    // Track and its filled part are one black bar, long enough for the thumb at either end.
    const int trackTop = l.top - thumbHeight / 2;
    p.fillRect(deviceRect(l.trackLeft, trackTop, l.trackLeft + trackWidth,
                          trackTop + length + thumbHeight),
               Qt::black);

    const QColor tickColor = toQColor(m_tickMarkColor);
    const int n = tickCount(m_range);
    const QFontMetrics fm(font());
    // Labels are left out only where they would run into each other.
    const bool labelled = double(length) / n >= fm.capHeight() + 3;
    const qreal baselineShift = fm.capHeight() / 2.0;
    p.setPen(QPen(tickColor, 1));
    p.setFont(font());
    // A label reads "100 W" in a right-to-left layout too, as the meters and value labels do.
    p.setLayoutDirection(Qt::LeftToRight);
    for (int k = 0; k <= n; ++k) {
        const int y = l.bottom - int(std::lround(double(k) * length / n));
        if (m_tickMarkSize > 0)
            p.fillRect(QRect(dev(l.tickLeft), dev(y),
                             dev(l.tickLeft + m_tickMarkSize) - dev(l.tickLeft), line),
                       tickColor);
        // Labels wholly outside the area to paint are not even formatted.
        if (labelled && y + fm.height() >= event->rect().top()
            && y - fm.height() <= event->rect().bottom()) {
            p.resetTransform();
            p.drawText(QPointF(l.labelLeft, y + baselineShift), tickLabel(k));
            p.setWorldTransform(deviceSpace);
        }
    }

    // The thumb's outline runs through the middle of its edge pixels.
    const QRect thumbBox = thumbRect();
    const qreal inset = line / 2.0;
    const QRectF thumb =
        QRectF(deviceRect(thumbBox.left(), thumbBox.top(), thumbBox.left() + thumbBox.width(),
                          thumbBox.top() + thumbBox.height()))
            .adjusted(inset, inset, -inset, -inset);
    const qreal rounding = thumbRounding * ratio;
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(thumb.topLeft(), thumb.bottomRight());
    fade.setColorAt(0, QColor(255, 255, 255, 255));
    fade.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(fade);
    p.setPen(QPen(toQColor(clGray), line));
    p.drawRoundedRect(thumb, rounding, rounding);
    // A grip line at the thumb's centre, the point that reads against the ticks.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cy = yOfValue(m_position);
    p.fillRect(QRect(dev(thumbBox.left() + 4), dev(cy),
                     dev(thumbBox.right() - 3) - dev(thumbBox.left() + 4), line),
               toQColor(clGray));

    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(tickColor, line, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const qreal out = 2 * ratio;
        p.drawRoundedRect(thumb.adjusted(-out, -out, out, out), rounding + out, rounding + out);
    }
}

void TrackBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dragging) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const QRect thumb = thumbRect();
    if (thumb.contains(at)) {
        m_dragging = true;
        return;
    }
    // The track is the column the thumb runs in.
    if (at.x() < thumb.left() || at.x() > thumb.right())
        return;
    if (const auto r = clickResult(at.y() < thumb.top(), m_position, m_range)) {
        m_position = *r;
        repaintThumb(thumb);
        announcePosition();
        Q_EMIT positionChanged(m_position);
    }
}

void TrackBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    const Layout l = layout();
    const double v = dragPosition(l.bottom - event->position().y(), l.bottom - l.top, m_range,
                                  m_snapToTickMarks, m_snapMargin);
    if (v == m_position)
        return;
    const QRect before = thumbRect();
    m_position = v;
    repaintThumb(before);
    announcePosition();
    Q_EMIT positionChanging(m_position);
}

void TrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        event->ignore();
        return;
    }
    endDrag();
}

void TrackBar::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    Q_EMIT positionChanged(m_position);
}

void TrackBar::keyPressEvent(QKeyEvent *event)
{
    const std::optional<Key> key = keyOf(event->key());
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_dragging)
        return;
    // A held key repeats its presses: the moves are announced paced, as a held spinner's.
    if (event->isAutoRepeat() && !m_keyHeld) {
        m_keyHeld = true;
        setRepeating(true);
    }
    if (stepByKey(*key))
        m_keyMoved = true;
}

void TrackBar::endKeyHold()
{
    if (!m_keyHeld)
        return;
    m_keyHeld = false;
    setRepeating(false);
}

// A key's step: its result reported, then stored. Returns whether it was stored.
bool TrackBar::stepByKey(Key key)
{
    const std::optional<double> r = keyResult(key, m_position, m_range);
    if (!r)
        return false;
    Q_EMIT positionChanging(*r);
    // The handler may have changed the range meanwhile; a result it left outside is dropped.
    if (*r < m_range.minimum || *r > m_range.maximum)
        return false;
    // Only the thumb's old and new places are painted again, with the rest of the step.
    const QRect before = thumbRect();
    m_position = *r;
    update(thumbMoveArea(before));
    announcePosition();
    return true;
}

void TrackBar::keyReleaseEvent(QKeyEvent *event)
{
    if (!keyOf(event->key())) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // A held key sends repeated presses, each with a release flagged as auto-repeat; only the real
    // release ends the move.
    if (event->isAutoRepeat())
        return;
    endKeyHold();
    if (!m_keyMoved)
        return;
    m_keyMoved = false;
    Q_EMIT positionChanged(m_position);
}

void TrackBar::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (m_dragging)
        return;
    // 120 eighths of a degree make a notch; a high-resolution wheel sends parts of one, which add
    // up until they make a notch. A turn back starts again from nothing.
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->angleDelta().x();
    if (event->inverted())
        delta = -delta;
    if ((delta > 0 && m_wheelDelta < 0) || (delta < 0 && m_wheelDelta > 0))
        m_wheelDelta = 0;
    m_wheelDelta += delta;
    // Each notch is one step, reported as a key's: its result before it is stored, then the
    // stored position.
    while (std::abs(m_wheelDelta) >= wheelNotch) {
        const bool up = m_wheelDelta > 0;
        m_wheelDelta += up ? -wheelNotch : wheelNotch;
        const Key key = up ? Key::Up : Key::Down;
        if (!keyResult(key, m_position, m_range)) {
            m_wheelDelta = 0;
            return;
        }
        if (!stepByKey(key))
            return;
        m_keyMoved = false;
        Q_EMIT positionChanged(m_position);
    }
}

void TrackBar::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void TrackBar::focusOutEvent(QFocusEvent *event)
{
    // The key's release goes to the new focus widget, so the stored move is reported here.
    endKeyHold();
    if (m_keyMoved) {
        m_keyMoved = false;
        Q_EMIT positionChanged(m_position);
    }
    update();
    QWidget::focusOutEvent(event);
}

void TrackBar::hideEvent(QHideEvent *event)
{
    endDrag();
    QWidget::hideEvent(event);
}

void TrackBar::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled())
            endDrag();
        break;
    case QEvent::FontChange:
    case QEvent::LocaleChange:
        settingsChanged();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

} // namespace wtd
