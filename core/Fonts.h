#pragma once

#include <QFont>
#include <QStringView>

namespace wtd {

// The typefaces the layout names, each written here once.
inline constexpr QStringView kTahoma = u"Tahoma";
inline constexpr QStringView kArial = u"Arial";
inline constexpr QStringView kCourierNew = u"Courier New";
inline constexpr QStringView kMsSansSerif = u"MS Sans Serif";

// Makes the typefaces the layout names ("Tahoma", "Arial", "Courier New", "MS Sans Serif") resolve
// to metric-compatible faces on this system. Safe to call more than once; only the first call
// works: addPlatformFaces(), then substituteMissingFamilies().
void registerFonts();

// Adds the faces the platform has but does not offer by itself: on X11 Wine's Tahoma and MS Sans
// Serif; none on Windows, which has the faces themselves.
void addPlatformFaces();

// Gives each layout family that is not installed its metric-compatible substitutes.
void substituteMissingFamilies();

// A face of the layout at a fixed pixel size: the layout's point sizes are meant for 96 dpi, and
// pixel sizes keep every box alike on any screen.
QFont layoutFont(const QString &family, int pixelSize, bool bold = false);

// The installed family a layout family is drawn with: the family itself when installed, else the
// first installed of the substitutes registerFonts() gives it, else the family unchanged.
QString installedFamily(const QString &family);

// layoutFont() requesting the installed family: the same face and pixels, without the fallback
// list Qt sorts for every family that has substitutes. For widgets whose font name is never
// shown or written out.
QFont installedFont(const QString &family, int pixelSize, bool bold = false);

} // namespace wtd
