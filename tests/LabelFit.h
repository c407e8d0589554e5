#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QString>

// For the tests that check fixed-size boxes: what the first label whose whole text does not fit its
// box needs, or an empty text when every label's text fits. Text is measured on the label's own
// device, so the check holds at any scale factor.
inline QString labelThatDoesNotFit(const QList<QLabel *> &labels)
{
    for (const QLabel *l : labels) {
        const QRect need =
            QFontMetrics(l->font(), l)
                .boundingRect(QRect(0, 0, 10000, 10000), int(l->alignment()), l->text());
        if (need.width() > l->width() || need.height() > l->height())
            return QStringLiteral("%1: '%2' needs %3x%4 in %5x%6")
                .arg(l->objectName(), l->text())
                .arg(need.width())
                .arg(need.height())
                .arg(l->width())
                .arg(l->height());
    }
    return {};
}
