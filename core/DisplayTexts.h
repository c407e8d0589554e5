#pragma once

#include "core/Colors.h"
#include "core/Inputs.h"
#include "core/Levels.h"

#include <QLocale>
#include <QString>

#include <array>

namespace wtd {

// A level at or above this many dB SPL is drawn in red on its meter.
inline constexpr double kLoudLevelDb = 120;

// The color of a level meter's bar for `level`.
constexpr TColor levelColor(double level)
{
    return level >= kLoudLevelDb ? clRed : clLime;
}

// The texts a change of the inputs writes on the window. A carriage return in a caption is a line
// break on screen.
struct DisplayTexts
{
    std::array<QString, kInputCount> values; // each input's value label, by Input
    QString distanceDescription;             // lblDistance_desc
    QString level1mDescription;              // lblSPL_1W_1m_desc
    QString levelXmDescription;              // lblSPL_1W_Xm_desc
    QString distanceMeterCaption;            // vrScaleSPL_Xm's caption
    QString level1m;                         // lblSPL_1W_1m
    QString levelXm;                         // lblSPL_1W_Xm

    // The value label's text of an input.
    const QString &input(Input i) const { return values[std::size_t(i)]; }

    friend bool operator==(const DisplayTexts &, const DisplayTexts &) = default;
};

// The two levels the window shows; a double-click on either asks the power that gives a level
// there.
enum class Level { At1m, AtDistance };

// The dialog that asks a level, in the style of the inputs' dialogs.
struct LevelDialog
{
    Level level;
    QStringView title;
    QStringView prompt;
};
const LevelDialog &levelDialog(Level level);

// Where a level is: 1 m, or the listening distance.
double levelDistance(Level level, const LevelValues &levels);

// The texts for `levels`, numbers in `locale`. Without a sound level (zero power) the two level
// labels read "-".
DisplayTexts displayTexts(const LevelValues &levels, const QLocale &locale = QLocale());

// An input's value as its value label shows it, without the unit ("15.0", "0.50"): the labels and
// what a screen reader says of an input share it.
QString inputNumber(Input input, const LevelValues &levels, const QLocale &locale = QLocale());
// The decimals of that number for an input at `value`: hundredths of a metre below 1 m, else
// tenths.
int inputDecimals(Input input, double value);

} // namespace wtd
