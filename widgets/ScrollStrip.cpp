#include "widgets/ScrollStrip.h"

#include <QPainter>
#include <QTimerEvent>

namespace wtd {

int nextScrollOffset(int offset, int step, int viewHeight, int textHeight)
{
    const int next = offset + step;
    return next > viewHeight + textHeight ? 0 : next;
}

ScrollStrip::ScrollStrip(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScrollStrip::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_offset = 0;
    update();
}

void ScrollStrip::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_active)
        m_timer.start(m_interval, this);
    else
        m_timer.stop();
    Q_EMIT activeChanged(m_active);
}

void ScrollStrip::setInterval(int ms)
{
    if (ms <= 0 || ms == m_interval)
        return;
    m_interval = ms;
    if (m_active)
        m_timer.start(m_interval, this);
}

void ScrollStrip::setColors(TColor background, TColor text)
{
    m_background = background;
    m_text = text;
    update();
}

void ScrollStrip::advance()
{
    m_offset = nextScrollOffset(m_offset, m_step, height(), textHeight());
    // An empty strip looks the same at every offset.
    if (!m_lines.isEmpty())
        update();
}

int ScrollStrip::textHeight() const
{
    return int(m_lines.size()) * fontMetrics().lineSpacing();
}

void ScrollStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_background));
    if (m_lines.isEmpty())
        return;
    painter.setPen(toQColor(m_text));
    const int lineHeight = fontMetrics().lineSpacing();
    int y = height() - m_offset;
    for (const QString &line : m_lines) {
        painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
        y += lineHeight;
    }
}

void ScrollStrip::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer.timerId())
        advance();
    else
        QWidget::timerEvent(event);
}

} // namespace wtd
