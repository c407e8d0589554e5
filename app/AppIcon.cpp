#include "app/AppIcon.h"

namespace wtd {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : applicationIconSizes)
        icon.addFile(QStringLiteral(":/icons/wattstodecibels-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace wtd
