#include "widgets/VersionInfo.h"

#include <QByteArray>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace wtd {

namespace {

// The names a version resource's string table may hold: Windows offers no way to list them.
constexpr const wchar_t *kStringNames[] = {
    L"Comments",     L"CompanyName",    L"FileDescription", L"FileVersion",
    L"InternalName", L"LegalCopyright", L"LegalTrademarks", L"OriginalFilename",
    L"PrivateBuild", L"ProductName",    L"ProductVersion",  L"SpecialBuild",
};

QString fromWide(const wchar_t *text, UINT length)
{
    // Lengths count characters; a value's length includes its terminating zero.
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    return QString::fromWCharArray(text, qsizetype(length));
}

} // namespace

VersionResource programVersionResource()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD pathLength = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (pathLength == 0 || pathLength >= MAX_PATH)
        return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return {};

    // The string table read is the first language and code page the resource lists.
    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length)
        || length < sizeof(Translation))
        return {};
    Translation first;
    std::memcpy(&first, value, sizeof first);
    const QString table = QStringLiteral("%1%2")
                              .arg(first.language, 4, 16, QLatin1Char('0'))
                              .arg(first.codePage, 4, 16, QLatin1Char('0'))
                              .toUpper();

    VersionStringTable strings {table, {}};
    for (const wchar_t *name : kStringNames) {
        const std::wstring key =
            L"\\StringFileInfo\\" + table.toStdWString() + L"\\" + std::wstring(name);
        if (VerQueryValueW(block.data(), key.c_str(), &value, &length) && value)
            strings.strings.append({QString::fromWCharArray(name),
                                    fromWide(static_cast<const wchar_t *>(value), length)});
    }
    return VersionResource {{strings}};
}

} // namespace wtd
