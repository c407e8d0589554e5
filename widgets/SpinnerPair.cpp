#include "widgets/SpinnerPair.h"

#include "core/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>
#include <QTimer>

namespace wtd {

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

// One of the two buttons, a child of the pair's interface with no widget of its own.
class SpinnerButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SpinnerButtonAccessible(SpinnerPair *pair, SpinnerPair::Button button)
        : m_pair(pair)
        , m_button(button)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isValid() const override { return !m_pair.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_pair ? m_pair->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_pair ? QAccessible::queryAccessibleInterface(m_pair.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_pair)
            return {};
        if (t == QAccessible::Name)
            return m_pair->buttonAccessibleName(m_button);
        if (t == QAccessible::Description)
            return m_pair->accessibleDescription();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_pair)
            return {};
        const QRect r = m_pair->buttonRect(m_button);
        return QRect(m_pair->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_pair)
            return s;
        s.invisible = !m_pair->isVisible();
        s.disabled = !m_pair->isEnabled();
        s.pressed = m_pair->pressedButton() == m_button;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (m_pair && name == pressAction() && m_pair->isEnabled())
            m_pair->clickButton(m_button);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<SpinnerPair> m_pair;
    SpinnerPair::Button m_button;
};

// The pair as a group of two buttons; increase and decrease click the up and the down button.
class SpinnerPairAccessible : public QAccessibleWidget
{
public:
    explicit SpinnerPairAccessible(SpinnerPair *pair)
        : QAccessibleWidget(pair, QAccessible::Grouping)
    {
    }
    ~SpinnerPairAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_childIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return buttonInterface(SpinnerPair::Button::Up);
        if (index == 1)
            return buttonInterface(SpinnerPair::Button::Down);
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < 2; ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const SpinnerPair::Button b = pair()->buttonAt(pair()->mapFromGlobal(QPoint(x, y)));
        return b == SpinnerPair::Button::None ? nullptr : buttonInterface(b);
    }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString &name) override
    {
        if (!pair()->isEnabled())
            return;
        if (name == increaseAction())
            pair()->clickButton(SpinnerPair::Button::Up);
        else if (name == decreaseAction())
            pair()->clickButton(SpinnerPair::Button::Down);
    }

private:
    SpinnerPair *pair() const { return static_cast<SpinnerPair *>(widget()); }
    QAccessibleInterface *buttonInterface(SpinnerPair::Button b) const
    {
        QAccessible::Id &id = m_childIds[int(b)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new SpinnerButtonAccessible(pair(), b));
        return QAccessible::accessibleInterface(id);
    }

    mutable QHash<int, QAccessible::Id> m_childIds;
};

QAccessibleInterface *spinnerPairAccessibleFactory(const QString &, QObject *object)
{
    if (auto *pair = qobject_cast<SpinnerPair *>(object))
        return new SpinnerPairAccessible(pair);
    return nullptr;
}

} // namespace

SpinnerPair::SpinnerPair(QWidget *parent)
    : QWidget(parent)
    , m_timer(std::make_unique<QtRepeatTimer>())
{
    installAccessibleFactory(spinnerPairAccessibleFactory);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

SpinnerPair::~SpinnerPair()
{
    m_timer->stop();
}

void SpinnerPair::setPaletteLow(TColor color)
{
    m_paletteLow = color;
    update();
}

void SpinnerPair::setPaletteHigh(TColor color)
{
    m_paletteHigh = color;
    update();
}

void SpinnerPair::setBackgroundColor(TColor color)
{
    m_backgroundColor = color;
    update();
}

void SpinnerPair::setRepeatTimer(std::unique_ptr<RepeatTimer> timer)
{
    if (!timer)
        return;
    cancelPress();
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

void SpinnerPair::clickButton(Button b)
{
    click(b);
}

QString SpinnerPair::buttonAccessibleName(Button b) const
{
    return b == Button::Up ? m_upName : b == Button::Down ? m_downName : QString();
}

void SpinnerPair::setButtonAccessibleNames(const QString &up, const QString &down)
{
    m_upName = up;
    m_downName = down;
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
        Q_EMIT repeatStarted();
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
    const bool repeated = endPress();
    setHover(under);
    if (under == pressed)
        click(pressed);
    if (repeated)
        Q_EMIT repeatEnded();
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

bool SpinnerPair::endPress()
{
    if (m_pressed == Button::None)
        return false;
    m_pressed = Button::None;
    m_timer->stop();
    update();
    return m_firstRepeatDone;
}

void SpinnerPair::cancelPress()
{
    if (endPress())
        Q_EMIT repeatEnded();
}

bool SpinnerPair::event(QEvent *event)
{
    // The ways the pointer capture ends without a release reaching us.
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
        cancelPress();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SpinnerPair::hideEvent(QHideEvent *event)
{
    cancelPress();
    m_hover = Button::None;
    QWidget::hideEvent(event);
}

void SpinnerPair::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        cancelPress();
        m_hover = Button::None;
    }
    QWidget::changeEvent(event);
}

void SpinnerPair::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_backgroundColor));
    p.setRenderHint(QPainter::Antialiasing);

    for (const Button b : {Button::Up, Button::Down}) {
        const QRectF r = QRectF(buttonRect(b)).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool down = m_pressed == b && m_hover == b;
        const bool lit = isEnabled() && (down || (m_pressed == Button::None && m_hover == b));
        QColor color = toQColor(lit ? m_paletteHigh : m_paletteLow);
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

} // namespace wtd
