#include "widgets/VersionInfo.h"

#include "version.h"

namespace wtd {

VersionResource builtInVersionResource()
{
    // US English, Unicode: the block the Windows executable's resource lists first.
    VersionStringTable table {
        QStringLiteral("040904B0"),
        {
            {QStringLiteral("Comments"), QStringLiteral(WTD_COMMENTS)},
            {QStringLiteral("FileDescription"), QStringLiteral(WTD_FILE_DESCRIPTION)},
            {QStringLiteral("FileVersion"), QStringLiteral(WTD_VERSION_STRING)},
            {QStringLiteral("InternalName"), QStringLiteral(WTD_PRODUCT_NAME)},
            {QStringLiteral("LegalCopyright"), QStringLiteral(WTD_LEGAL_COPYRIGHT)},
            {QStringLiteral("OriginalFilename"), QStringLiteral(WTD_ORIGINAL_FILENAME)},
            {QStringLiteral("ProductName"), QStringLiteral(WTD_PRODUCT_NAME)},
            {QStringLiteral("ProductVersion"), QStringLiteral(WTD_VERSION_STRING)},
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
