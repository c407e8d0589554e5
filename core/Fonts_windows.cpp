#include "core/Fonts.h"

namespace wtd {

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The system's own faces; substitutes only where one is missing (a stripped-down Windows).
    substituteMissingFamilies();
}

} // namespace wtd
