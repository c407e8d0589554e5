#include "widgets/RadioButton.h"

#include <QEvent>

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
    updateDotColor();
}

void RadioButton::changeEvent(QEvent *event)
{
    QRadioButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateDotColor();
}

void RadioButton::updateDotColor()
{
    QPalette p = palette();
    // Black or white, whichever contrasts more with the background: 1.05 / (L + 0.05) for white
    // against (L + 0.05) / 0.05 for black.
    const double l = luminance(p.color(QPalette::Base));
    const QColor dot = (l + 0.05) * (l + 0.05) >= 1.05 * 0.05 ? Qt::black : Qt::white;
    // Every palette change comes back here; an unchanged color ends it.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        if (p.color(group, QPalette::Text) != dot)
            p.setColor(group, QPalette::Text, dot);
    }
    if (p != palette())
        setPalette(p);
}

} // namespace wtd
