#pragma once

#include "core/DisplayTexts.h"
#include "core/Inputs.h"
#include "core/Levels.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace wtd {

// What a screen reader says after an input changed: the input's value in words, with its number
// as its value label shows it, then the two levels as the level labels show them:
// "15.0 watts: 102 dB SPL at 1 metre, 96 at 2 metres". Without a sound level (zero power) the
// levels part is "no sound level".
QString spokenInput(Input input, const LevelValues &levels, const QLocale &locale = QLocale());

// The meter of the level at 1 m: "102 dB SPL", or "no level" at zero power.
QString spokenLevelAt1m(const LevelValues &levels, const QLocale &locale = QLocale());

// The distance meter's reading: "96 dB SPL at 2 metres", or "no level" at zero power.
QString spokenLevelAtDistance(const LevelValues &levels, const QLocale &locale = QLocale());

// Why a typed value changed nothing, and what is taken: "150 is not accepted: the power goes from 0
// to 100 W; choose 1 kW for more", "abc is not a number: the distance goes from 0.01 to 100 m".
// `value`: the text's number, if it is one; `range`: what the slider takes now.
QString refusedValueText(Input input, const QString &typed, std::optional<double> value,
                         ValueRange range, const QLocale &locale = QLocale());

// Why a level typed into its dialog changed nothing: not a number, "-5000 is not accepted: it needs
// no power", or "130 is not accepted: it needs 10000 W, and the power goes up to 1000 W".
// `watts`: the power the level needs, if the text is a number; `maximum`: the most the window
// takes.
QString refusedLevelText(Level level, const QString &typed, std::optional<double> watts,
                         const LevelValues &levels, double maximum,
                         const QLocale &locale = QLocale());

// The power meter's reading: "15.0 watts".
QString spokenPower(double watts, const QLocale &locale = QLocale());

} // namespace wtd
