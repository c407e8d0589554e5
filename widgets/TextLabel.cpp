#include "widgets/TextLabel.h"

#include "core/PaintCache.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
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

bool TextLabel::paintsItself() const
{
    if (paintFromScratch())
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
    m_placedValid = false;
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

QPointF TextLabel::lineOrigin(const QTextLine &line, int align, const QRect &r) const
{
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - m_textHeight;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - m_textHeight) / 2;
    const qreal xoff = (align & Qt::AlignHCenter) ? (r.width() - line.horizontalAdvance()) / 2 : 0;
    return QPointF(r.x() + xoff, r.y() + yoff);
}

const QList<QList<TextLabel::PlacedGlyph>> &TextLabel::placedGlyphs()
{
    const QRect r = contentsRect();
    // The font as a painter on this label takes it: for the label's screen's resolution.
    layOut(QFont(font(), this), textDirection(), r.height());
    const int align = visualAlignment();
    if (m_placedValid && m_placedRect == r && m_placedAlign == align)
        return m_placed;
    QList<QList<PlacedGlyph>> &lines = m_placed;
    lines.clear();
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const QPointF origin = lineOrigin(line, align, r);
        QList<PlacedGlyph> glyphs;
        const QList<QGlyphRun> runs = line.glyphRuns();
        for (const QGlyphRun &run : runs) {
            const QRawFont font = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g)
                glyphs.append({font, indexes[g], origin + positions[g]});
        }
        lines.append(glyphs);
    }
    m_placedValid = true;
    m_placedRect = r;
    m_placedAlign = align;
    return lines;
}

void TextLabel::changeText(const QString &text)
{
    if (text == this->text())
        return;
    if (!isVisible() || !updatesEnabled() || !paintsItself()) {
        setText(text);
        return;
    }
    const QList<QList<PlacedGlyph>> before = placedGlyphs();
    // QLabel asks for a repaint of its whole contents; the glyphs that changed are enough.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    if (!paintsItself()) {
        update();
        return;
    }
    const QList<QList<PlacedGlyph>> &after = placedGlyphs();
    if (after.size() != before.size()) {
        update();
        return;
    }
    const auto same = [](const PlacedGlyph &a, const PlacedGlyph &b) {
        return a.index == b.index && a.at == b.at && a.font == b.font;
    };
    // A glyph's ink lies within its bounding box, give or take the anti-aliasing and the rounding
    // of its position to a device pixel: two pixels around it are repainted too.
    const auto ink = [](const PlacedGlyph &g) {
        return g.font.boundingRect(g.index).translated(g.at).adjusted(-2, -2, 2, 2);
    };
    // One rectangle per line around its changed glyphs: the unchanged ones between them paint
    // as they were.
    QRegion dirty;
    for (qsizetype l = 0; l < after.size(); ++l) {
        const QList<PlacedGlyph> &was = before[l], &now = after[l];
        QRectF changed;
        for (qsizetype g = 0; g < std::max(was.size(), now.size()); ++g) {
            if (g < was.size() && g < now.size() && same(was[g], now[g]))
                continue;
            if (g < was.size())
                changed |= ink(was[g]);
            if (g < now.size())
                changed |= ink(now[g]);
        }
        if (!changed.isEmpty())
            dirty += changed.toAlignedRect();
    }
    update(dirty);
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

    if (m_layout.lineCount() > 0) {
        const QPointF first = lineOrigin(m_layout.lineAt(0), align, r);
        const qreal xoff = (align & Qt::AlignHCenter) ? (r.width() - m_textWidth) / 2 : 0;
        if (!QRectF(r).contains(QRectF(r.x() + xoff, first.y(), m_textWidth, m_textHeight)))
            painter.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const QPointF origin = lineOrigin(line, align, r);
        // A line wholly outside the area to paint is skipped: with room around it for glyphs
        // that reach beyond their advance or above the ascent.
        const qreal room = line.height();
        const QRectF reach(origin.x() - room, origin.y() + line.y() - room,
                           line.horizontalAdvance() + 2 * room, line.height() + 2 * room);
        if (!event->region().intersects(reach.toAlignedRect()))
            continue;
        line.draw(&painter, origin);
    }
}

} // namespace wtd
