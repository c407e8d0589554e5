#pragma once

namespace wtd {

// Makes the typefaces the layout names ("Tahoma", "Arial", "Courier New", "MS Sans Serif") resolve
// to metric-compatible faces on this system. Safe to call more than once; only the first call
// works.
void registerFonts();

} // namespace wtd
