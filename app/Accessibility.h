#pragma once

#include <QString>

namespace wtd {

class TForm1;

// Gives the main window's controls the names and descriptions a screen reader speaks. Labels that
// show a changing value keep their text as their name, so the reader always hears the current one;
// they get a description that says what the value is.
void setAccessibleTexts(TForm1 &form);

} // namespace wtd
