#include "core/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace wtd {

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    // Wine's Tahoma and MS Sans Serif (Debian's fonts-wine) are drawn to the metrics of the
    // originals but live outside fontconfig's search path, so they are added by hand.
    const char *const wineFonts[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
    for (const char *file : wineFonts)
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/")
                                          + QLatin1String(file));

    // fonts-liberation2 is metric-compatible with Arial and Courier New; DejaVu is the last resort.
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("Courier New"),
        {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont layoutFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace wtd
