#pragma once

#include "core/Colors.h"
#include "core/Levels.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <qnamespace.h>

namespace wtd {

constexpr TColor clLogOrange = 0x000080FF;

// One element of the results log: a text run, a line break or a horizontal rule.
struct LogElement
{
    enum class Kind { Run, LineBreak, Rule };
    Kind kind = Kind::Run;
    QString text;
    TColor colour = clBlack;
    int penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;

    friend bool operator==(const LogElement &, const LogElement &) = default;
};

// The twenty elements that restate `levels`, numbers in `locale`. At zero power the level values
// are left over from an earlier power, so the two levels and the attenuation print "-" instead.
QList<LogElement> logElements(const LevelValues &levels, const QLocale &locale = QLocale());

} // namespace wtd
