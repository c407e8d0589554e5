#pragma once

#include "core/Colors.h"
#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/Rtf.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <qnamespace.h>

namespace wtd {

constexpr TColor clLogOrange = 0x000080FF;

// The log's font: the window's log and the RTF of its copies name it.
inline constexpr QStringView kLogFontFamily = kTahoma;
inline constexpr int kLogFontPixels = 11;
// The log's background: its colors are chosen for black, and its RTF copy carries it.
inline constexpr TColor kLogBackground = clBlack;

// One element of the results log: a text run, a line break or a horizontal rule.
struct LogElement
{
    enum class Kind { Run, LineBreak, Rule };
    Kind kind = Kind::Run;
    QString text;
    TColor color = clBlack;
    int penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;

    friend bool operator==(const LogElement &, const LogElement &) = default;
};

// A text run in a color, and a line break: the log's pieces, for lines written in its style.
LogElement logRun(QString text, TColor color);
LogElement logLineBreak();

// The twenty elements that restate `levels`, numbers in `locale`. At zero power the two levels
// and the attenuation print "-".
QList<LogElement> logElements(const LevelValues &levels, const QLocale &locale = QLocale());

// The RTF content that a log freshly written with `elements` gives, as RichLog reads it back for
// its copies: runs in their colors, '\n' for each line break and each rule (a paragraph mark takes
// the color of the text before it, `defaultColor` before any text), the given font. Its
// plainText() is the B/W copy's text with '\n' for CR LF. A `background` other than white lies
// under the text, as on a log of that color.
RtfDocument logDocument(const QList<LogElement> &elements, const QString &fontFamily,
                        int fontHalfPoints, TColor defaultColor = clBlack,
                        TColor background = clWhite);

} // namespace wtd
