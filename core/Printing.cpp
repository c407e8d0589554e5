#include "core/Printing.h"

#include "core/Format.h"
#include "core/LogContent.h"
#include "core/PaintCache.h"
#include "core/Rtf.h"
#include "core/Speakers.h"
#include "core/Tables.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wtd {

namespace {

constexpr std::array<PrintFormatRow, kPrintFormatCount> kPrintFormats {{
    {PrintFormat::Text, u"text", u"the log's lines, or a table"},
    {PrintFormat::Rtf, u"rtf", u"the coloured log as RTF"},
    {PrintFormat::Json, u"json", u"the unrounded figures"},
    {PrintFormat::Jsonl, u"jsonl", u"one JSON object a line"},
    {PrintFormat::Csv, u"csv", u"comma-separated values"},
}};

static_assert(rowsInOrder(kPrintFormats, &PrintFormatRow::format),
              "one row per PrintFormat, in the enum's order");

// The figures of a row, in the order JSON and CSV write them: the window's own first (JSON's
// object of one state), then those the command line adds, each shown when its quantities are
// given. A value that is not a number (NaN) is JSON's null: the levels at 0 W, a power beyond
// the power ranges.
enum class Shown { Always, Extras, Reverse, Rated, Placed };
enum class Kind {
    Number, // JSON always with a point or an exponent
    Whole,  // JSON as an integer
};

struct Column
{
    std::string_view name; // CSV's header and the text table's
    std::string_view json; // the key; inside "vrms" for the voltages
    bool isVoltage;
    Shown shown;
    Kind kind;
    int decimals;       // in the text table
    bool isSignificant; // a positive ratio (W, V, m, ohm): the text table keeps two significant
                        // digits of a value below 1
    double (*value)(const Row &);
    // The quantities the value is computed from: a column whose inputs no range changes is the
    // same on every row.
    QuantityMask (*inputs)(const Question &);
};

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();

double soundOr(const Row &r, double SoundLevels::*x)
{
    return r.levels.sound ? (*r.levels.sound).*x : kNull;
}

template<int Ohms>
double voltage(const Row &r)
{
    return rmsVoltage(r.levels.ElecPower, Ohms);
}

template<Quantity Q>
double given(const Row &r)
{
    return r.value(Q);
}

template<Quantity Q>
QuantityMask only(const Question &)
{
    return maskOf(Q);
}

QuantityMask powerInputs(const Question &q)
{
    return q.powerInputs();
}

QuantityMask sensitivityInputs(const Question &q)
{
    return q.sensitivityInputs();
}

// The levels are empty at 0 W: each depends on the power as well.
QuantityMask levelInputs(const Question &q)
{
    return q.powerInputs() | q.sensitivityInputs();
}

QuantityMask attenuationInputs(const Question &q)
{
    return q.powerInputs() | maskOf(Quantity::Distance);
}

QuantityMask allSpeakersInputs(const Question &q)
{
    return levelInputs(q) | maskOf(Quantity::Distance) | maskOf(Quantity::Speakers)
        | maskOf(Quantity::BoundaryGain);
}

QuantityMask averageInputs(const Question &q)
{
    return q.powerInputs() | maskOf(Quantity::Headroom);
}

// clang-format off
constexpr Column kColumns[] = {
    {"power_w", "power_w", false, Shown::Always, Kind::Number, 2, true,
     [](const Row &r) { return r.levels.ElecPower; }, powerInputs},
    {"sensitivity_db", "sensitivity_db", false, Shown::Always, Kind::Number, 1, false,
     [](const Row &r) { return r.levels.SpeakerSensitivity; }, sensitivityInputs},
    {"distance_m", "distance_m", false, Shown::Always, Kind::Number, 2, true,
     [](const Row &r) { return r.levels.SpeakerDistance; }, only<Quantity::Distance>},
    {"spl_1m_db", "spl_1m_db", false, Shown::Always, Kind::Number, 1, false,
     [](const Row &r) { return soundOr(r, &SoundLevels::SplAt1m); }, levelInputs},
    {"spl_distance_db", "spl_distance_db", false, Shown::Always, Kind::Number, 1, false,
     [](const Row &r) { return r.splAllSpeakers ? *r.splAllSpeakers : kNull; }, allSpeakersInputs},
    {"attenuation_db", "attenuation_db", false, Shown::Always, Kind::Number, 1, false,
     [](const Row &r) { return soundOr(r, &SoundLevels::DistanceLossDb); }, attenuationInputs},
    {"vrms_2_ohm", "2", true, Shown::Always, Kind::Number, 2, true, voltage<2>, powerInputs},
    {"vrms_4_ohm", "4", true, Shown::Always, Kind::Number, 2, true, voltage<4>, powerInputs},
    {"vrms_8_ohm", "8", true, Shown::Always, Kind::Number, 2, true, voltage<8>, powerInputs},
    {"vrms_16_ohm", "16", true, Shown::Always, Kind::Number, 2, true, voltage<16>, powerInputs},
    {"speakers", "speakers", false, Shown::Extras, Kind::Whole, 0, false,
     given<Quantity::Speakers>, only<Quantity::Speakers>},
    {"headroom_db", "headroom_db", false, Shown::Extras, Kind::Number, 1, false,
     given<Quantity::Headroom>, only<Quantity::Headroom>},
    {"average_power_w", "average_power_w", false, Shown::Extras, Kind::Number, 2, true,
     [](const Row &r) { return r.averagePower; }, averageInputs},
    {"power_range_w", "power_range_w", false, Shown::Extras, Kind::Whole, 0, false,
     [](const Row &r) { return r.powerRange ? powerRange(*r.powerRange).maximum : kNull; },
     powerInputs},
    {"target_spl_db", "target_spl_db", false, Shown::Reverse, Kind::Number, 1, false,
     given<Quantity::TargetSpl>, only<Quantity::TargetSpl>},
    {"sensitivity_2v83_db", "sensitivity_2v83_db", false, Shown::Rated, Kind::Number, 1, false,
     given<Quantity::Sensitivity2v83>, only<Quantity::Sensitivity2v83>},
    {"impedance_ohm", "impedance_ohm", false, Shown::Rated, Kind::Number, 1, true,
     given<Quantity::Impedance>, only<Quantity::Impedance>},
    {"boundary_gain_db", "boundary_gain_db", false, Shown::Placed, Kind::Number, 1, false,
     given<Quantity::BoundaryGain>, only<Quantity::BoundaryGain>},
};
// clang-format on

// The loads of the voltages are the log's.
static_assert(std::size(kLoadOhms) == 4);

// The columns a question's rows carry.
std::vector<const Column *> shownColumns(const Question &q)
{
    std::vector<const Column *> out;
    for (const Column &c : kColumns) {
        const bool shown = c.shown == Shown::Always || (c.shown == Shown::Extras && q.hasExtras())
            || (c.shown == Shown::Reverse && q.isReverse())
            || (c.shown == Shown::Rated && q.isRated())
            || (c.shown == Shown::Placed && q.isGiven(Quantity::BoundaryGain));
        if (shown)
            out.push_back(&c);
    }
    return out;
}

// The decimals the text table gives `v` in column `c`: the column's, or more where a positive
// ratio below 1 would show fewer than two significant digits (0.0031 W, not 0.00 W).
int tableDecimals(int decimals, bool isSignificant, double v)
{
    if (!isSignificant || v == 0 || !(std::abs(v) < 1))
        return decimals;
    return std::max(decimals, 1 - int(std::floor(std::log10(std::abs(v)))));
}

} // namespace

char *shortestDigits(char *first, char *last, double v)
{
    const auto [end, ec] = std::to_chars(first, last, v);
    return ec == std::errc() ? end : first;
}

QString significantFixed(double v, int decimals, const QLocale &locale)
{
    return formatFixed(v, tableDecimals(decimals, true, v), locale);
}

namespace {

// Bytes gathered into one buffer and handed to the sink when it fills: one write per 64 KiB.
class Output
{
public:
    explicit Output(const ByteSink &sink)
        : m_sink(sink)
    {
    }

    void text(std::string_view s)
    {
        if (m_used + s.size() > sizeof m_buffer)
            flush();
        if (s.size() > sizeof m_buffer) {
            m_ok = m_ok && m_sink(s.data(), s.size());
            return;
        }
        std::memcpy(m_buffer + m_used, s.data(), s.size());
        m_used += s.size();
    }
    void bytes(const QByteArray &s)
    {
        text(std::string_view(s.constData(), std::size_t(s.size())));
    }
    // Room for `size` bytes written in place, then used up to `end`.
    char *room(std::size_t size)
    {
        if (sizeof m_buffer - m_used < size)
            flush();
        return m_buffer + m_used;
    }
    void used(const char *end) { m_used = std::size_t(end - m_buffer); }

    bool flush()
    {
        if (m_used > 0)
            m_ok = m_ok && m_sink(m_buffer, m_used);
        m_used = 0;
        return m_ok;
    }
    bool isOk() const { return m_ok; }

private:
public:
    static constexpr std::size_t kSize = 64 * 1024;

private:
    const ByteSink &m_sink;
    char m_buffer[kSize];
    std::size_t m_used = 0;
    bool m_ok = true;
};

// The characters of UTF-8 text: its bytes less the continuation bytes.
std::size_t utf8Length(std::string_view s)
{
    return std::size_t(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// How one format writes a table: the header, each cell's value and what comes before it, a row's
// end and what lies between rows.
class TableFormat
{
public:
    TableFormat(PrintFormat format, const std::vector<const Column *> &columns,
                const QLocale &locale)
        : m_format(format)
        , m_columns(columns)
        , m_point(locale.decimalPoint().toStdString())
    {
        const std::size_t n = columns.size();
        m_leads.resize(n);
        bool inVoltages = false;
        for (std::size_t i = 0; i < n; ++i) {
            const Column &c = *columns[i];
            std::string &lead = m_leads[i];
            switch (format) {
            case PrintFormat::Csv:
                if (i)
                    lead = ',';
                break;
            case PrintFormat::Json:
            case PrintFormat::Jsonl:
                if (c.isVoltage && !inVoltages)
                    lead = std::string(i ? ", " : "{") + "\"vrms\": {\"";
                else if (!c.isVoltage && inVoltages)
                    lead = "}, \"";
                else
                    lead = i ? ", \"" : "{\"";
                lead += std::string(c.json) + "\": ";
                inVoltages = c.isVoltage;
                break;
            case PrintFormat::Text:
                lead = i ? "  " : "";
                break;
            case PrintFormat::Rtf:
                break;
            }
        }
        switch (format) {
        case PrintFormat::Csv:
            m_end = "\r\n";
            break;
        case PrintFormat::Json:
            m_end = inVoltages ? "}}" : "}";
            break;
        case PrintFormat::Jsonl:
            m_end = inVoltages ? "}}\n" : "}\n";
            break;
        case PrintFormat::Text:
            m_end = "\n";
            break;
        case PrintFormat::Rtf:
            break;
        }
        m_widths.assign(n, 0);
    }

    // The text table: each column as wide as its header and its widest value. Every figure is
    // monotonic in each quantity and a value's width grows away from 1 (the significant digits
    // below it), so the widest are among the corners of the ranges and their second values (the
    // smallest after a range's 0).
    void measure(const Question &q)
    {
        if (m_format != PrintFormat::Text)
            return;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_widths[i] = m_columns[i]->name.size();
        char cell[kCellRoom];
        for (const Quantities &corner : q.cornersAndSeconds()) {
            const Row row = computeRow(q, corner);
            for (std::size_t i = 0; i < m_columns.size(); ++i) {
                const char *const end = value(cell, i, m_columns[i]->value(row), false);
                m_widths[i] = std::max(m_widths[i], utf8Length({cell, std::size_t(end - cell)}));
            }
        }
    }

    void header(Output &out) const
    {
        if (m_format != PrintFormat::Csv && m_format != PrintFormat::Text)
            return;
        std::string line;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const std::string_view name = m_columns[i]->name;
            if (m_format == PrintFormat::Text) {
                line += m_leads[i];
                line.append(m_widths[i] > name.size() ? m_widths[i] - name.size() : 0, ' ');
            } else if (i > 0) {
                line += ',';
            }
            line += name;
        }
        if (m_format == PrintFormat::Csv)
            line += "\r\n";
        else if (m_format == PrintFormat::Text)
            line += '\n';
        out.text(line);
    }

    std::size_t columnCount() const { return m_columns.size(); }
    const Column &column(std::size_t i) const { return *m_columns[i]; }
    const std::string &lead(std::size_t i) const { return m_leads[i]; }
    const std::string &end() const { return m_end; }

    // The most bytes a cell may take: a text cell of a tiny value has as many decimals as it
    // needs for two significant digits, at most 308 and a few.
    static constexpr std::size_t kCellRoom = 400;

    // Writes column `i`'s cell for `v` into `first` (kCellRoom bytes); gives its end.
    char *value(char *first, std::size_t i, double v, bool padded = true) const
    {
        const Column &c = *m_columns[i];
        char *const last = first + kCellRoom;
        char *end = first;
        switch (m_format) {
        case PrintFormat::Csv:
            if (std::isfinite(v))
                end = shortestDigits(first, last, v);
            break;
        case PrintFormat::Json:
        case PrintFormat::Jsonl:
            if (!std::isfinite(v)) {
                std::memcpy(first, "null", 4);
                end = first + 4;
                break;
            }
            end = shortestDigits(first, last, v);
            if (c.kind == Kind::Number
                && std::find_if(first, end, [](char ch) { return ch == '.' || ch == 'e'; })
                    == end) {
                std::memcpy(end, ".0", 2);
                end += 2;
            }
            break;
        case PrintFormat::Text: {
            if (std::isfinite(v)) {
                end = writeFixed(first, last, v, tableDecimals(c.decimals, c.isSignificant, v),
                                 m_point);
            } else {
                *first = '-';
                end = first + 1;
            }
            const std::size_t length = utf8Length({first, std::size_t(end - first)});
            if (padded && length < m_widths[i]) {
                const std::size_t pad = std::min(m_widths[i] - length, std::size_t(last - end));
                std::memmove(first + pad, first, std::size_t(end - first));
                std::memset(first, ' ', pad);
                end += pad;
            }
            break;
        }
        case PrintFormat::Rtf:
            break;
        }
        return end;
    }

private:
    PrintFormat m_format;
    std::vector<const Column *> m_columns;
    std::string m_point; // the locale's decimal separator, UTF-8
    std::vector<std::string> m_leads;
    std::string m_end;
    std::vector<std::size_t> m_widths;
};

// A row, each cell at its longest with a lead of up to 64 bytes, fits the output's buffer.
static_assert(std::size(kColumns) * (TableFormat::kCellRoom + 64) < Output::kSize);

// A row's bytes as runs of what is the same on every row (the leads, and the cells of columns
// whose quantities no range changes, written once) and the cells of the other columns. A cell
// that only a slower range changes keeps its text until its value differs, bit for bit: the power
// in a table whose distance changes fastest is not written again on every row. From scratch
// (core/PaintCache.h) every cell is written anew on every row.
class RowWriter
{
public:
    RowWriter(const TableFormat &format, const Question &q, const Row &first)
        : m_format(format)
    {
        const bool fromScratch = paintFromScratch();
        const QuantityMask changing = q.rangeMask();
        const QuantityMask fastest = q.ranges.empty() ? 0 : maskOf(q.ranges.back());
        std::string fixed;
        char cell[TableFormat::kCellRoom];
        for (std::size_t i = 0; i < format.columnCount(); ++i) {
            fixed += format.lead(i);
            const Column &c = format.column(i);
            const QuantityMask inputs = c.inputs(q);
            if (!fromScratch && !(inputs & changing)) {
                const char *const end = format.value(cell, i, c.value(first));
                fixed.append(cell, std::size_t(end - cell));
                continue;
            }
            m_pieces.push_back({std::move(fixed), i, !fromScratch && !(inputs & fastest)});
            fixed.clear();
        }
        fixed += format.end();
        m_pieces.push_back({std::move(fixed), kFixed, false});
        m_cells.resize(format.columnCount());
        for (const Piece &p : m_pieces)
            m_room += p.fixed.size() + (p.column == kFixed ? 0 : TableFormat::kCellRoom);
    }

    // Writes the row into the output's buffer in place: room for the longest row first, then
    // each piece straight after the one before.
    void write(Output &out, const Row &row)
    {
        char *at = out.room(m_room);
        for (const Piece &p : m_pieces) {
            std::memcpy(at, p.fixed.data(), p.fixed.size());
            at += p.fixed.size();
            if (p.column == kFixed)
                break;
            const double v = m_format.column(p.column).value(row);
            if (!p.isKept) {
                at = m_format.value(at, p.column, v);
                continue;
            }
            Cell &cell = m_cells[p.column];
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
            if (cell.size >= 0 && cell.bits == bits) {
                std::memcpy(at, cell.text, std::size_t(cell.size));
                at += cell.size;
                continue;
            }
            char *const end = m_format.value(at, p.column, v);
            const std::size_t size = std::size_t(end - at);
            cell.bits = bits;
            cell.size = size <= sizeof cell.text ? int(size) : -1;
            if (cell.size >= 0)
                std::memcpy(cell.text, at, size);
            at = end;
        }
        out.used(at);
    }

private:
    static constexpr std::size_t kFixed = std::size_t(-1);
    struct Piece
    {
        std::string fixed;  // written first
        std::size_t column; // then this column's cell, or nothing for kFixed
        bool isKept;        // the cell's text is kept for the next row: a slower range changes it
    };
    // A kept cell as last written; a size of -1: none kept (not yet, or too long).
    struct Cell
    {
        std::uint64_t bits = 0;
        int size = -1;
        char text[48];
    };

    const TableFormat &m_format;
    std::vector<Piece> m_pieces;
    std::vector<Cell> m_cells;
    std::size_t m_room = 0; // the longest a row can be
};

// Every row of `q` in one format: the header (CSV, text), the rows (a JSON array's between
// brackets), each written as it is computed.
void writeTable(const Question &q, PrintFormat format, Output &out, const QLocale &locale)
{
    TableFormat table(format, shownColumns(q), locale);
    table.measure(q);
    table.header(out);
    const bool isArray = format == PrintFormat::Json && q.isTable();
    if (isArray)
        out.text("[\n");
    std::optional<RowWriter> writer;
    bool first = true;
    forEachRow(q, [&](const Row &row) {
        if (first)
            writer.emplace(table, q, row);
        else if (isArray)
            out.text(",\n");
        first = false;
        writer->write(out, row);
        return out.isOk();
    });
    if (isArray)
        out.text("\n]\n");
    else if (format == PrintFormat::Json)
        out.text("\n");
}

RtfDocument printedLog(const QList<LogElement> &elements)
{
    return logDocument(elements, kLogFontFamily.toString(), rtfHalfPointsForPixels(kLogFontPixels),
                       clBlack, kLogBackground);
}

// The lines that follow the log for a question beyond the window's: the reverse question's
// answer, the speakers, the headroom, the placement and the 2.83 V rating, in the log's style.
QList<LogElement> questionLines(const Question &q, const Row &r, const QLocale &locale)
{
    QList<LogElement> out;
    const auto line = [&](const QString &label, const QString &figure, const QString &after) {
        out << logRun(label + QStringLiteral(" = "), clSilver) << logRun(figure, clLime);
        if (!after.isEmpty())
            out << logRun(after, clSilver);
        out << logLineBreak();
    };
    const double speakers = r.value(Quantity::Speakers);
    const double headroom = r.value(Quantity::Headroom);
    const double gain = r.value(Quantity::BoundaryGain);
    const QString distance = format(u"%3.2f m", {r.value(Quantity::Distance)}, locale);
    const QString each = speakers > 1 ? QStringLiteral("  (each speaker)") : QString();
    const auto watts = [&](double w) { return significantFixed(w, 1, locale) + " W"; };
    if (q.isReverse()) {
        line(QStringLiteral("Target level at ") + distance,
             format(u"%3.1f dB SPL", {r.value(Quantity::TargetSpl)}, locale),
             speakers > 1 || gain != 0 ? QStringLiteral("  (all speakers together)") : QString());
        line(QStringLiteral("Power needed"), watts(r.value(Quantity::Power)),
             headroom != 0 ? QStringLiteral("  (%1for the peaks)")
                                 .arg(speakers > 1 ? QStringLiteral("each speaker, ") : QString())
                           : each);
    }
    if (q.isReverse() || q.isGiven(Quantity::Headroom))
        line(QStringLiteral("Average power"), watts(r.averagePower), each);
    line(QStringLiteral("Speakers"), format(u"%.0f", {speakers}, locale), {});
    if (q.isReverse() || q.isGiven(Quantity::Headroom))
        line(QStringLiteral("Headroom"), format(u"%3.1f dB", {headroom}, locale), {});
    if (q.isGiven(Quantity::BoundaryGain)) {
        for (const PlacementRow &p : kPlacements) {
            if (p.gainDb == gain) {
                line(
                    QStringLiteral("Placement"), p.name.toString(),
                    QStringLiteral("  (+%1 dB: %2)").arg(format(u"%.0f", {gain}, locale), p.words));
            }
        }
    }
    if (q.isRated()) {
        line(format(u"Sensitivity at 2.83 V into %g ohms", {r.value(Quantity::Impedance)}, locale),
             format(u"%3.1f dB SPL", {r.value(Quantity::Sensitivity2v83)}, locale),
             format(u"  (%3.2f dB SPL / 1 W / 1 m)", {r.value(Quantity::Sensitivity)}, locale));
    }
    // The level the listener gets from them all, where the log's one speaker is not it.
    if (r.splAllSpeakers && (speakers > 1 || gain != 0)) {
        line(QStringLiteral("Sound Pressure Level at ") + distance
                 + (speakers > 1 ? QStringLiteral(", all speakers together")
                                 : QStringLiteral(", with the placement")),
             format(u"%3.1f dB SPL", {*r.splAllSpeakers}, locale),
             headroom != 0 ? QStringLiteral("  (peaks)") : QString());
    }
    return out;
}

} // namespace

const std::array<PrintFormatRow, kPrintFormatCount> &printFormats()
{
    return kPrintFormats;
}

QByteArray printedLevels(const LevelValues &levels, PrintFormat format, const QLocale &locale)
{
    switch (format) {
    case PrintFormat::Text:
        return printedLog(logElements(levels, locale)).plainText().toUtf8();
    case PrintFormat::Rtf:
        return writeRtf(printedLog(logElements(levels, locale)));
    case PrintFormat::Json:
    case PrintFormat::Jsonl:
    case PrintFormat::Csv: {
        // The levels alone, as one state of the window's three inputs gives them.
        Question q;
        for (std::size_t i = 0; i < kInputCount; ++i)
            q.spans[i] = Span::single(levels.*(inputColumns()[i].level));
        QByteArray bytes;
        printQuestion(q, format, [&bytes](const char *data, std::size_t size) {
            bytes.append(data, qsizetype(size));
            return true;
        });
        return bytes;
    }
    }
    return {};
}

bool printQuestion(const Question &question, PrintFormat format, const ByteSink &sink,
                   const QLocale &locale)
{
    if (!question.isTable() && (format == PrintFormat::Text || format == PrintFormat::Rtf)) {
        // The log of the one state, and the lines of what the window does not show.
        const Row row = computeRow(question, question.firstValues());
        QList<LogElement> elements = logElements(row.levels, locale);
        if (question.hasExtras())
            elements += questionLines(question, row, locale);
        const RtfDocument log = printedLog(elements);
        const QByteArray bytes =
            format == PrintFormat::Text ? log.plainText().toUtf8() : writeRtf(log);
        return sink(bytes.constData(), std::size_t(bytes.size()));
    }
    if (format == PrintFormat::Rtf) // a table has no RTF
        return false;
    Output out(sink);
    writeTable(question, format, out, locale);
    return out.flush();
}

} // namespace wtd
