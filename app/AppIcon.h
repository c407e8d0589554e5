#pragma once

#include <QIcon>

#include <array>

namespace wtd {

// Square sizes, in pixels, of the application icon's images.
inline constexpr std::array<int, 5> applicationIconSizes {16, 24, 32, 48, 256};

// The program's icon: one image per size of applicationIconSizes, the PNGs of
// resources/res/icons/ as pixel arrays.
QIcon applicationIcon();

} // namespace wtd
