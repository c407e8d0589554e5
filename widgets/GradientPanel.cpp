#include "widgets/GradientPanel.h"

#include <QPaintEvent>
#include <QPainter>

namespace wtd {

TColor verticalGradientRow(TColor start, TColor end, int y, int rows)
{
    if (rows <= 0)
        return start;
    const auto channel = [y, rows](int a, int b) { return a + (b - a) * y / rows; };
    return tcolorFromRgb(channel(redOf(start), redOf(end)), channel(greenOf(start), greenOf(end)),
                         channel(blueOf(start), blueOf(end)));
}

GradientPanel::GradientPanel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::setColors(TColor begin, TColor end)
{
    if (begin == m_begin && end == m_end)
        return;
    m_begin = begin;
    m_end = end;
    update();
}

void GradientPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const int rows = height();
    for (int y = dirty.top(); y <= dirty.bottom(); ++y)
        painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1),
                         toQColor(verticalGradientRow(m_begin, m_end, y, rows)));
}

} // namespace wtd
