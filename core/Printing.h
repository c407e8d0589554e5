#pragma once

#include "core/Levels.h"

#include <QByteArray>
#include <QLocale>
#include <QStringView>

#include <array>
#include <cstddef>

namespace wtd {

// What --print writes. Json is the last format.
enum class PrintFormat { Text, Rtf, Json };
inline constexpr std::size_t kPrintFormatCount = std::size_t(PrintFormat::Json) + 1;

struct PrintFormatRow
{
    PrintFormat format;
    QStringView name; // the value of --print
    QStringView help; // what --help says it writes
};

// One row per format, in the enum's order: the order --help and the messages list them in.
const std::array<PrintFormatRow, kPrintFormatCount> &printFormats();

// The log's lines with LF ends, the coloured copy's RTF, or the figures as one JSON object, numbers
// in `locale` except in JSON. The texts come from the same functions as the window's log.
QByteArray printedLevels(const LevelValues &levels, PrintFormat format,
                         const QLocale &locale = QLocale());

} // namespace wtd
