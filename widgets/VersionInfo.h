#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace wtd {

// One language / code-page block of a program's version strings, name-value pairs in stored order.
struct VersionStringTable
{
    QString langCodePage; // "040C04E4": language, then code page, both in hex
    QList<std::pair<QString, QString>> strings;
};

// A program's version information: its string tables, the first one listed is the one read.
struct VersionResource
{
    QList<VersionStringTable> tables;
};

// The version information this build was made with; FileVersion and ProductVersion are the
// build's version. The Windows executable carries the same strings as its version resource.
VersionResource builtInVersionResource();

// This program's own version information: on Windows read from the executable's version
// resource (no table when it has none), elsewhere builtInVersionResource().
VersionResource programVersionResource();

// What every value reads as while no version information is at hand.
QString versionPlaceholder();

// Looks `name` up (case-insensitively) in the first table: an absent value is an empty string,
// a resource without any table gives the placeholder.
QString versionString(const VersionResource &resource, QStringView name);

// Reader of version information, as a non-visual child of the form that shows it.
class VersionInfo : public QObject
{
    Q_OBJECT
public:
    explicit VersionInfo(QObject *parent = nullptr);

    void read(const VersionResource &resource);
    void readOwn() { read(programVersionResource()); }
    bool hasInfo() const;
    QString value(QStringView name) const;

private:
    std::optional<VersionResource> m_resource;
};

} // namespace wtd
