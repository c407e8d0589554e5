#include "widgets/Clipboard.h"

#include "widgets/RichLog.h"

#include <QClipboard>
#include <QGuiApplication>

namespace wtd {

void putOnClipboard(QMimeData *data)
{
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArrayList RichLog::rtfMimeTypes()
{
    return {QByteArrayLiteral("text/rtf"), QByteArrayLiteral("application/rtf")};
}

} // namespace wtd
