#include "core/Fonts.h"

namespace wtd {

// The system's own faces: substitutes only where one is missing (a stripped-down Windows, Wine).
void addPlatformFaces() { }

} // namespace wtd
