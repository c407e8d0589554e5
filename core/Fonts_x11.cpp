#include "core/Fonts.h"

#include <QFontDatabase>

namespace wtd {

void addPlatformFaces()
{
    // Wine's Tahoma and MS Sans Serif (Debian's fonts-wine) are drawn to the metrics of the
    // originals but live outside fontconfig's search path, so they are added by hand.
    const char *const wineFonts[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
    for (const char *file : wineFonts)
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/")
                                          + QLatin1String(file));
}

} // namespace wtd
