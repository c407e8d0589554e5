#pragma once

#include "core/Levels.h"
#include "core/Sweep.h"

#include <QByteArray>
#include <QLocale>
#include <QStringView>

#include <array>
#include <cstddef>
#include <functional>

namespace wtd {

// What --print writes. Csv is the last format.
enum class PrintFormat { Text, Rtf, Json, Jsonl, Csv };
inline constexpr std::size_t kPrintFormatCount = std::size_t(PrintFormat::Csv) + 1;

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

// Writes the shortest digits that read back as `v` (std::to_chars(first, last, v), which ignores
// the C library's locale) and gives the end; nothing when they do not fit.
char *shortestDigits(char *first, char *last, double v);

// `v` in fixed notation with `decimals` decimals, or more where it lies between 0 and 1 so that it
// keeps two significant digits (0.0031, not 0.00), as the text table writes a power.
QString significantFixed(double v, int decimals, const QLocale &locale = QLocale());

// Where printed bytes go, a buffer at a time; false stops the printing (the output is gone).
using ByteSink = std::function<bool(const char *data, std::size_t size)>;

// Everything --print writes for `question`, row by row as each is computed, never held: for one
// state, text and RTF are printedLevels' log, followed by lines for what the window does not show
// where the question has more (the power found, the speakers, the headroom, the placement, the
// 2.83 V rating); JSON is one object per row (in an array for a table), JSONL one object a line,
// CSV a header and one line per row (RFC 4180, CRLF ends, numbers with a point and the shortest
// digits that read back the same double, empty where JSON has null), text a table aligned in
// `locale`'s numbers, two significant digits kept below 1 in its columns of watts, volts, metres
// and ohms. Gives false when the sink refused bytes.
bool printQuestion(const Question &question, PrintFormat format, const ByteSink &sink,
                   const QLocale &locale = QLocale());

} // namespace wtd
