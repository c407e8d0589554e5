#include "widgets/RadioButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace wtd {

namespace {

// Relative luminance as contrast ratios are measured (sRGB, WCAG 2).
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

RadioButton::RadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
}

void RadioButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    // The caption is a number with its unit ("100 W"): it reads so in a right-to-left layout
    // too, where the button is mirrored (its caption aligned by the option's direction).
    p.save();
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawControl(QStyle::CE_RadioButtonLabel, label);
    p.restore();
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }

    // The indicator: the inside, a ring two pixels wide around it, and a dot of half its diameter
    // when checked. Pressed, the inside takes a tint of the ring.
    const QRect box = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    const qreal side = std::min(box.width(), box.height());
    const QRectF circle(QPointF(box.center()) - QPointF(side / 2 - 0.5, side / 2 - 0.5),
                        QSizeF(side, side));
    const QColor ring = option.palette.color(QPalette::WindowText);
    QColor inside = option.palette.color(QPalette::Base);
    if (option.state & QStyle::State_Sunken)
        inside = QColor::fromRgbF(0.8f * inside.redF() + 0.2f * ring.redF(),
                                  0.8f * inside.greenF() + 0.2f * ring.greenF(),
                                  0.8f * inside.blueF() + 0.2f * ring.blueF());
    // Black or white, whichever contrasts more: 1.05 / (L + 0.05) for white against
    // (L + 0.05) / 0.05 for black.
    const double l = luminance(inside);
    const QColor dot = (l + 0.05) * (l + 0.05) >= 1.05 * 0.05 ? Qt::black : Qt::white;

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ring, 2));
    p.setBrush(inside);
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        const qreal inset = side / 4;
        p.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace wtd
