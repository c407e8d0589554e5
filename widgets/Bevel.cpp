#include "widgets/Bevel.h"

#include <QPainter>

namespace wtd {

Bevel::Bevel(QWidget *parent)
    : QWidget(parent)
{
}

void Bevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Dark));
    painter.fillRect(QRect(0, 1, width(), 1), palette().color(QPalette::Light));
}

} // namespace wtd
