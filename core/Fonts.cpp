#include "core/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace wtd {

namespace {

struct Substitution
{
    QStringView family;
    QStringView faces[2];
};

// fonts-liberation2 is metric-compatible with Arial and Courier New; DejaVu is the last resort.
constexpr Substitution kSubstitutions[] = {
    {kArial, {u"Liberation Sans", u"DejaVu Sans"}},
    {kCourierNew, {u"Liberation Mono", u"DejaVu Sans Mono"}},
    {kTahoma, {u"DejaVu Sans", u"Liberation Sans"}},
    {kMsSansSerif, {u"Liberation Sans", u"DejaVu Sans"}},
};

// The installed family's own spelling (QFont::substitutes() gives names in lower case), or empty.
QString findInstalled(const QStringList &installed, QStringView family)
{
    for (const QString &name : installed) {
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

} // namespace

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    addPlatformFaces();
    substituteMissingFamilies();
}

void substituteMissingFamilies()
{
    // Only a missing family gets substitutes: Qt sorts a fallback list (a fontconfig sort of
    // every installed face) for each family that has any, even when the family itself is found.
    const QStringList installed = QFontDatabase::families();
    for (const Substitution &s : kSubstitutions) {
        if (!findInstalled(installed, s.family).isEmpty())
            continue;
        QStringList faces;
        for (QStringView face : s.faces)
            faces += face.toString();
        QFont::insertSubstitutions(s.family.toString(), faces);
    }
}

QFont layoutFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString installedFamily(const QString &family)
{
    const QStringList installed = QFontDatabase::families();
    if (!findInstalled(installed, family).isEmpty())
        return family;
    for (const QString &face : QFont::substitutes(family)) {
        const QString name = findInstalled(installed, face);
        if (!name.isEmpty())
            return name;
    }
    return family;
}

QFont installedFont(const QString &family, int pixelSize, bool bold)
{
    return layoutFont(installedFamily(family), pixelSize, bold);
}

} // namespace wtd
