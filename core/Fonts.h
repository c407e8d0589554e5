#pragma once

#include <QFont>

namespace wtd {

// Makes the typefaces the layout names ("Tahoma", "Arial", "Courier New", "MS Sans Serif") resolve
// to metric-compatible faces on this system. Safe to call more than once; only the first call
// works.
void registerFonts();

// A face of the layout at a fixed pixel size: the layout's point sizes are meant for 96 dpi, and
// pixel sizes keep every box alike on any screen.
QFont layoutFont(const QString &family, int pixelSize, bool bold = false);

} // namespace wtd
