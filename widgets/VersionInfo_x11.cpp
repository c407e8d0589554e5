#include "widgets/VersionInfo.h"

namespace wtd {

// An ELF file has no version resource: the strings are compiled in.
VersionResource programVersionResource()
{
    return builtInVersionResource();
}

} // namespace wtd
