#include "app/AppIcon.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>

namespace wtd {

// Generated at build time from resources/res/icons/ (resources/tools/iconpack.cpp).
extern const std::uint32_t *const applicationIconPixels[];

QIcon applicationIcon()
{
    // The pixels are ready for use: the window system gets every size without a PNG decoded.
    QIcon icon;
    for (std::size_t i = 0; i < applicationIconSizes.size(); ++i) {
        const int size = applicationIconSizes[i];
        const QImage image(reinterpret_cast<const uchar *>(applicationIconPixels[i]), size, size,
                           size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace wtd
