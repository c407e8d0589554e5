#pragma once

#include <QString>

namespace wtd {

class TForm1;

// Gives the main window's controls the names and descriptions a screen reader speaks. Labels that
// show a changing value keep their text as their name, so the reader always hears the current one;
// they get a description that says what the value is.
void setAccessibleTexts(TForm1 &form);

// What a slider says after a move: `own` (its value as its label shows it), then the levels at 1 m
// and at the distance: "10.0 W, 100 dB SPL at 1 m, 94 dB SPL at 2 m".
QString spokenLevels(const QString &own, double power, double sensitivity, double distance);

} // namespace wtd
