#include "SpinnerPair.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>

namespace {

class QtRepeatTimer : public RepeatTimer
{
public:
    QtRepeatTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A copy: the tick may start or stop this timer, replacing m_tick.
            if (const auto tick = m_tick)
                tick();
        });
    }
    void start(int intervalMs, std::function<void()> tick) override
    {
        m_tick = std::move(tick);
        m_timer.start(intervalMs);
    }
    void stop() override
    {
        m_timer.stop();
        m_tick = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

} // namespace

SpinnerPair::SpinnerPair(QWidget *parent)
    : QWidget(parent)
    , m_timer(std::make_unique<QtRepeatTimer>())
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

SpinnerPair::~SpinnerPair()
{
    m_timer->stop();
}

void SpinnerPair::setPaletteLow(wtd::TColor color)
{
    m_paletteLow = color;
    update();
}

void SpinnerPair::setPaletteHigh(wtd::TColor color)
{
    m_paletteHigh = color;
    update();
}

void SpinnerPair::setBackgroundColor(wtd::TColor color)
{
    m_backgroundColor = color;
    update();
}

void SpinnerPair::setRepeatTimer(std::unique_ptr<RepeatTimer> timer)
{
    if (!timer)
        return;
    endPress();
    m_timer = std::move(timer);
}

QSize SpinnerPair::sizeHint() const
{
    return QSize(19, 47);
}

QRect SpinnerPair::buttonRect(Button b) const
{
    const int upHeight = height() / 2;
    switch (b) {
    case Button::Up:
        return QRect(0, 0, width(), upHeight);
    case Button::Down:
        return QRect(0, upHeight, width(), height() - upHeight);
    case Button::None:
        break;
    }
    return {};
}

SpinnerPair::Button SpinnerPair::buttonAt(QPoint point) const
{
    if (buttonRect(Button::Up).contains(point))
        return Button::Up;
    if (buttonRect(Button::Down).contains(point))
        return Button::Down;
    return Button::None;
}

void SpinnerPair::click(Button b)
{
    if (b == Button::Up)
        Q_EMIT upClick();
    else if (b == Button::Down)
        Q_EMIT downClick();
}

void SpinnerPair::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressed != Button::None)
        return;
    const Button b = buttonAt(event->position().toPoint());
    if (b == Button::None)
        return;
    m_pressed = b;
    m_hover = b;
    m_firstRepeatDone = false;
    m_timer->start(firstRepeatMs, [this] { repeatTick(); });
    update();
}

void SpinnerPair::repeatTick()
{
    if (m_pressed == Button::None)
        return;
    if (!m_firstRepeatDone) {
        m_firstRepeatDone = true;
        m_timer->start(repeatMs, [this] { repeatTick(); });
    }
    // Dragged off its button, the press pauses until the pointer comes back.
    if (m_hover == m_pressed)
        click(m_pressed);
}

void SpinnerPair::mouseMoveEvent(QMouseEvent *event)
{
    setHover(buttonAt(event->position().toPoint()));
}

void SpinnerPair::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressed == Button::None)
        return;
    const Button pressed = m_pressed;
    const Button under = buttonAt(event->position().toPoint());
    endPress();
    setHover(under);
    if (under == pressed)
        click(pressed);
}

void SpinnerPair::leaveEvent(QEvent *event)
{
    setHover(Button::None);
    QWidget::leaveEvent(event);
}

void SpinnerPair::setHover(Button b)
{
    if (b == m_hover)
        return;
    m_hover = b;
    update();
}

void SpinnerPair::endPress()
{
    if (m_pressed == Button::None)
        return;
    m_pressed = Button::None;
    m_timer->stop();
    update();
}

bool SpinnerPair::event(QEvent *event)
{
    // The ways the pointer capture ends without a release reaching us.
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
        endPress();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SpinnerPair::hideEvent(QHideEvent *event)
{
    endPress();
    m_hover = Button::None;
    QWidget::hideEvent(event);
}

void SpinnerPair::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        endPress();
        m_hover = Button::None;
    }
    QWidget::changeEvent(event);
}

void SpinnerPair::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wtd::toQColor(m_backgroundColor));
    p.setRenderHint(QPainter::Antialiasing);

    for (const Button b : {Button::Up, Button::Down}) {
        const QRectF r = QRectF(buttonRect(b)).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool down = m_pressed == b && m_hover == b;
        const bool lit = isEnabled() && (down || (m_pressed == Button::None && m_hover == b));
        QColor color = wtd::toQColor(lit ? m_paletteHigh : m_paletteLow);
        if (!isEnabled())
            color = color.darker(200);

        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 2, 2);

        // The arrow; a pressed button shows it one pixel lower.
        const qreal half = std::min(r.width(), r.height()) * 0.3;
        const QPointF c = r.center() + QPointF(0, down ? 1 : 0);
        const qreal dir = b == Button::Up ? -1 : 1;
        const QPolygonF arrow({c + QPointF(-half, -dir * half / 2),
                               c + QPointF(half, -dir * half / 2),
                               c + QPointF(0, dir * half / 2 + dir)});
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(arrow);
    }
}
