#include "widgets/VersionInfo.h"

#include "version.h"

namespace wtd {

VersionResource programVersionResource()
{
    const QString version = QStringLiteral(WTD_VERSION_STRING);
    // US English, Windows Latin-1: the block a Windows build of the program lists first.
    VersionStringTable table {
        QStringLiteral("040904E4"),
        {
            {QStringLiteral("FileDescription"), QStringLiteral("SPL indicator")},
            {QStringLiteral("FileVersion"), version},
            {QStringLiteral("InternalName"), QStringLiteral("WattsToDecibels")},
            {QStringLiteral("LegalCopyright"),
             QStringLiteral("\u00A9 2026 WattsToDecibels authors")},
            {QStringLiteral("OriginalFilename"), QStringLiteral("WattsToDecibels")},
            {QStringLiteral("ProductName"), QStringLiteral("WattsToDecibels")},
            {QStringLiteral("ProductVersion"), version},
            {QStringLiteral("Comments"), QStringLiteral("Freeware")},
        }};
    return VersionResource {{table}};
}

QString versionPlaceholder()
{
    return QStringLiteral("Updated at run-time");
}

QString versionString(const VersionResource &resource, QStringView name)
{
    if (resource.tables.isEmpty())
        return versionPlaceholder();
    for (const auto &[key, value] : resource.tables.first().strings) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

VersionInfo::VersionInfo(QObject *parent)
    : QObject(parent)
{
}

void VersionInfo::read(const VersionResource &resource)
{
    m_resource = resource;
}

bool VersionInfo::hasInfo() const
{
    return m_resource && !m_resource->tables.isEmpty();
}

QString VersionInfo::value(QStringView name) const
{
    return m_resource ? versionString(*m_resource, name) : versionPlaceholder();
}

} // namespace wtd
