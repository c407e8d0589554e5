#include "app/WindowSystem.h"

namespace wtd {

// Windows hands Qt memory of a format it chooses itself, whatever the display's depth.
QString screenRefusal()
{
    return {};
}

} // namespace wtd
