#include "widgets/TextLabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <cmath>

namespace wtd {

TextLabel::TextLabel(QWidget *parent)
    : QLabel(parent)
{
    m_layout.setCacheEnabled(true);
}

Qt::LayoutDirection TextLabel::textDirection() const
{
    return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int TextLabel::visualAlignment() const
{
    return int(QStyle::visualAlignment(textDirection(), alignment()));
}

void TextLabel::setKeepsLayout(bool on)
{
    m_keepsLayout = on;
    update();
}

bool TextLabel::paintsItself() const
{
    if (!m_keepsLayout)
        return false;
    const bool plain = textFormat() == Qt::PlainText
        || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    // Tabs and the length-variant separator take QPainter's other paths.
    return plain && !text().isEmpty() && !text().contains(u'\t') && !text().contains(QChar(0x9c))
        && pixmap().isNull() && frameShape() == QFrame::NoFrame && margin() == 0 && indent() <= 0
        && !(visualAlignment() & (Qt::AlignRight | Qt::AlignJustify)) && !wordWrap()
        && buddy() == nullptr && isEnabled() && styleSheet().isEmpty()
        && qApp->styleSheet().isEmpty();
}

void TextLabel::layOut(const QFont &font, Qt::LayoutDirection direction, int rectHeight)
{
    if (m_laidOutHeight == rectHeight && m_laidOutText == text() && m_laidOutFont == font
        && m_laidOutDirection == direction)
        return;
    // As QPainter::drawText: a line feed breaks the line, a carriage return is a space, and the
    // lines sit on whole pixels, one under the other, until one reaches the bottom of the
    // rectangle.
    QString shown = text();
    shown.replace(u'\r', u' ');
    shown.replace(u'\n', QChar::LineSeparator);
    m_layout.clearLayout();
    m_layout.setText(shown);
    m_layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    m_layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading, width = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= rectHeight)
            break;
    }
    m_layout.endLayout();
    m_textHeight = height;
    m_textWidth = width;
    m_laidOutText = text();
    m_laidOutFont = font;
    m_laidOutDirection = direction;
    m_laidOutHeight = rectHeight;
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    if (!paintsItself()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const Qt::LayoutDirection direction = textDirection();
    const int align = visualAlignment();
    const QRect r = contentsRect();
    layOut(painter.font(), direction, r.height());

    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));

    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - m_textHeight;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - m_textHeight) / 2;
    qreal xoff = (align & Qt::AlignHCenter) ? (r.width() - m_textWidth) / 2 : 0;
    if (!QRectF(r).contains(QRectF(r.x() + xoff, r.y() + yoff, m_textWidth, m_textHeight)))
        painter.setClipRect(r, Qt::IntersectClip);
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        xoff = (align & Qt::AlignHCenter) ? (r.width() - line.horizontalAdvance()) / 2 : 0;
        // A line wholly outside the area to paint is skipped: with room around it for glyphs
        // that reach beyond their advance or above the ascent.
        const qreal room = line.height();
        const QRectF reach(r.x() + xoff - room, r.y() + yoff + line.y() - room,
                           line.horizontalAdvance() + 2 * room, line.height() + 2 * room);
        if (!event->region().intersects(reach.toAlignedRect()))
            continue;
        line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    }
}

} // namespace wtd
