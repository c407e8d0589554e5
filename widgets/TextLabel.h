#pragma once

#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

namespace wtd {

// A plain-text label that keeps its text laid out and shaped between paints. QLabel lays its text
// out and shapes it again on every paint, which costs more than drawing it; this one does that
// once per text and font, and paints the same pixels. Labels it cannot draw itself exactly as
// QLabel does (rich text, a picture, a frame, a margin or indent, word wrap, a buddy, style
// sheets, the disabled look) are painted by QLabel.
class TextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TextLabel(QWidget *parent = nullptr);

    // Whether the next paint takes the kept layout rather than QLabel's paint (never from scratch:
    // QLabel's paint is the reference the kept layout's pixels are compared with).
    bool paintsItself() const;
    // QLabel::setText, asking for a repaint only where glyphs changed when the label paints
    // itself before and after and the text keeps its number of lines: a value label whose digits
    // change repaints those digits. Anywhere else, the whole label as QLabel does.
    void changeText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // As QLabel takes them: the direction of the text, and the alignment mirrored for it.
    Qt::LayoutDirection textDirection() const;
    int visualAlignment() const;
    // The text laid out as QPainter::drawText lays it out, for the painter's font.
    void layOut(const QFont &font, Qt::LayoutDirection direction, int rectHeight);
    // Where paintEvent() draws each line's glyphs, in widget coordinates.
    struct PlacedGlyph
    {
        QRawFont font;
        quint32 index;
        QPointF at;
    };
    // Kept from the last call for the layout, the rectangle and the alignment they were placed in.
    const QList<QList<PlacedGlyph>> &placedGlyphs();
    // Where each line of the kept layout is drawn from: the alignment's offsets in contentsRect().
    QPointF lineOrigin(const QTextLine &line, int align, const QRect &r) const;

    QTextLayout m_layout;
    QString m_laidOutText;
    QFont m_laidOutFont;
    Qt::LayoutDirection m_laidOutDirection = Qt::LeftToRight;
    int m_laidOutHeight = -1; // none yet
    qreal m_textHeight = 0, m_textWidth = 0;
    QList<QList<PlacedGlyph>> m_placed;
    bool m_placedValid = false; // for the kept layout, in m_placedRect with m_placedAlign
    QRect m_placedRect;
    int m_placedAlign = 0;
};

} // namespace wtd
