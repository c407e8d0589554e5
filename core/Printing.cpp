#include "core/Printing.h"

#include "core/Format.h"
#include "core/LogContent.h"
#include "core/PaintCache.h"
#include "core/Rtf.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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

constexpr bool formatsInOrder()
{
    for (std::size_t i = 0; i < kPrintFormats.size(); ++i) {
        if (kPrintFormats[i].format != PrintFormat(i))
            return false;
    }
    return true;
}
static_assert(formatsInOrder(), "one row per PrintFormat, in the enum's order");

// The figures of a row, in the order JSON and CSV write them: the window's own first (JSON's
// object of one state), then those the command line adds, each shown when its quantities are
// given. A value that is not a number (NaN) is JSON's null: the levels at 0 W, a power beyond
// the power ranges.
enum class Shown { Always, Extras, Reverse, Rated };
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
    int decimals; // in the text table
    double (*value)(const Row &);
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

// clang-format off
constexpr Column kColumns[] = {
    {"power_w", "power_w", false, Shown::Always, Kind::Number, 2,
     [](const Row &r) { return r.levels.ElecPower; }},
    {"sensitivity_db", "sensitivity_db", false, Shown::Always, Kind::Number, 1,
     [](const Row &r) { return r.levels.SpeakerSensitivity; }},
    {"distance_m", "distance_m", false, Shown::Always, Kind::Number, 2,
     [](const Row &r) { return r.levels.SpeakerDistance; }},
    {"spl_1m_db", "spl_1m_db", false, Shown::Always, Kind::Number, 1,
     [](const Row &r) { return soundOr(r, &SoundLevels::SplAt1m); }},
    {"spl_distance_db", "spl_distance_db", false, Shown::Always, Kind::Number, 1,
     [](const Row &r) { return r.splAllSpeakers ? *r.splAllSpeakers : kNull; }},
    {"attenuation_db", "attenuation_db", false, Shown::Always, Kind::Number, 1,
     [](const Row &r) { return soundOr(r, &SoundLevels::DistanceLossDb); }},
    {"vrms_2_ohm", "2", true, Shown::Always, Kind::Number, 2, voltage<2>},
    {"vrms_4_ohm", "4", true, Shown::Always, Kind::Number, 2, voltage<4>},
    {"vrms_8_ohm", "8", true, Shown::Always, Kind::Number, 2, voltage<8>},
    {"vrms_16_ohm", "16", true, Shown::Always, Kind::Number, 2, voltage<16>},
    {"speakers", "speakers", false, Shown::Extras, Kind::Whole, 0,
     [](const Row &r) { return r.value(Quantity::Speakers); }},
    {"headroom_db", "headroom_db", false, Shown::Extras, Kind::Number, 1,
     [](const Row &r) { return r.value(Quantity::Headroom); }},
    {"average_power_w", "average_power_w", false, Shown::Extras, Kind::Number, 2,
     [](const Row &r) { return r.averagePower; }},
    {"power_range_w", "power_range_w", false, Shown::Extras, Kind::Whole, 0,
     [](const Row &r) { return r.powerRange ? powerRange(*r.powerRange).maximum : kNull; }},
    {"target_spl_db", "target_spl_db", false, Shown::Reverse, Kind::Number, 1,
     [](const Row &r) { return r.value(Quantity::TargetSpl); }},
    {"sensitivity_2v83_db", "sensitivity_2v83_db", false, Shown::Rated, Kind::Number, 1,
     [](const Row &r) { return r.value(Quantity::Sensitivity2v83); }},
    {"impedance_ohm", "impedance_ohm", false, Shown::Rated, Kind::Number, 1,
     [](const Row &r) { return r.value(Quantity::Impedance); }},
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
            || (c.shown == Shown::Rated && q.isRated());
        if (shown)
            out.push_back(&c);
    }
    return out;
}

} // namespace

char *shortestDigits(char *first, char *last, double v)
{
    const auto [end, ec] = std::to_chars(first, last, v);
    return ec == std::errc() ? end : first;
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
    void character(char c)
    {
        if (m_used == sizeof m_buffer)
            flush();
        m_buffer[m_used++] = c;
    }
    void bytes(const QByteArray &s)
    {
        text(std::string_view(s.constData(), std::size_t(s.size())));
    }

    // The shortest digits that read back as `v` (std::to_chars ignores the C library's locale);
    // `point` adds ".0" where they have neither a point nor an exponent, as JSON's decimals have.
    void number(double v, bool point)
    {
        if (sizeof m_buffer - m_used < 32)
            flush();
        char *const start = m_buffer + m_used;
        char *const end = shortestDigits(start, m_buffer + sizeof m_buffer, v);
        m_used = std::size_t(end - m_buffer);
        if (point && std::find_if(start, end, [](char c) { return c == '.' || c == 'e'; }) == end)
            text(".0");
    }

    bool flush()
    {
        if (m_used > 0)
            m_ok = m_ok && m_sink(m_buffer, m_used);
        m_used = 0;
        return m_ok;
    }
    bool isOk() const { return m_ok; }

private:
    const ByteSink &m_sink;
    char m_buffer[64 * 1024];
    std::size_t m_used = 0;
    bool m_ok = true;
};

// A row as one JSON object, keys in the order of kColumns, the voltages in "vrms".
void jsonRow(Output &out, const Row &row, const std::vector<const Column *> &columns)
{
    out.text("{");
    bool first = true;
    bool inVoltages = false;
    for (const Column *c : columns) {
        if (c->isVoltage && !inVoltages) {
            out.text(first ? "\"vrms\": {" : ", \"vrms\": {");
            inVoltages = true;
            first = true;
        } else if (!c->isVoltage && inVoltages) {
            out.text("}");
            inVoltages = false;
        }
        out.text(first ? "\"" : ", \"");
        out.text(c->json);
        out.text("\": ");
        const double v = c->value(row);
        if (std::isfinite(v))
            out.number(v, c->kind == Kind::Number);
        else
            out.text("null");
        first = false;
    }
    out.text(inVoltages ? "}}" : "}");
}

// A CSV cell's text as last written, kept for the next row: a column that a range leaves
// unchanged (the power in a distance range, the speakers, the sensitivity) is converted once,
// not once a row. Compared bit for bit; with paintFromScratch() every cell is converted anew.
struct LastCell
{
    std::uint64_t bits = 0;
    bool isSet = false;
    std::uint8_t size = 0;
    char text[32];
};

void csvRow(Output &out, const Row &row, const std::vector<const Column *> &columns,
            std::vector<LastCell> &last)
{
    const bool fromScratch = paintFromScratch();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out.character(',');
        const double v = columns[i]->value(row);
        if (!std::isfinite(v))
            continue;
        LastCell &cell = last[i];
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        if (fromScratch || !cell.isSet || cell.bits != bits) {
            cell.size = std::uint8_t(shortestDigits(cell.text, cell.text + sizeof cell.text, v)
                                     - cell.text);
            cell.bits = bits;
            cell.isSet = true;
        }
        out.text(std::string_view(cell.text, cell.size));
    }
    out.text("\r\n");
}

// A value of the text table in the locale's numbers, rounded as the column says; "-" for none.
QString tableCell(const Column &c, const Row &row, const QLocale &locale)
{
    const double v = c.value(row);
    return std::isfinite(v) ? formatFixed(v, c.decimals, locale) : QStringLiteral("-");
}

bool textTable(const Question &q, Output &out, const std::vector<const Column *> &columns,
               const QLocale &locale)
{
    // Each column as wide as its header and its widest value; the widest values are at the
    // corners of the ranges, so every row fits without holding any.
    std::vector<qsizetype> widths;
    for (const Column *c : columns)
        widths.push_back(qsizetype(c->name.size()));
    for (const Quantities &corner : q.corners()) {
        const Row row = computeRow(q, corner);
        for (std::size_t i = 0; i < columns.size(); ++i)
            widths[i] = std::max(widths[i], tableCell(*columns[i], row, locale).size());
    }
    QString header;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        header += (i ? QStringLiteral("  ") : QString())
            + QString::fromLatin1(columns[i]->name.data(), qsizetype(columns[i]->name.size()))
                  .rightJustified(widths[i]);
    }
    out.bytes(header.toUtf8() + '\n');
    return forEachRow(q, [&](const Row &row) {
        QString line;
        for (std::size_t i = 0; i < columns.size(); ++i)
            line += (i ? QStringLiteral("  ") : QString())
                + tableCell(*columns[i], row, locale).rightJustified(widths[i]);
        out.bytes(line.toUtf8() + '\n');
        return out.isOk();
    });
}

RtfDocument printedLog(const LevelValues &v, const QLocale &locale)
{
    return logDocument(logElements(v, locale), kLogFontFamily.toString(),
                       rtfHalfPointsForPixels(kLogFontPixels), clBlack, kLogBackground);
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
        return printedLog(levels, locale).plainText().toUtf8();
    case PrintFormat::Rtf:
        return writeRtf(printedLog(levels, locale));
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
        const QByteArray log =
            printedLevels(computeRow(question, question.firstValues()).levels, format, locale);
        return sink(log.constData(), std::size_t(log.size()));
    }
    Output out(sink);
    const std::vector<const Column *> columns = shownColumns(question);
    switch (format) {
    case PrintFormat::Rtf: // a table has no RTF
        return false;
    case PrintFormat::Text:
        textTable(question, out, columns, locale);
        break;
    case PrintFormat::Json:
        if (!question.isTable()) {
            jsonRow(out, computeRow(question, question.firstValues()), columns);
            out.text("\n");
            break;
        }
        out.text("[\n");
        forEachRow(question, [&, first = true](const Row &row) mutable {
            if (!first)
                out.text(",\n");
            first = false;
            jsonRow(out, row, columns);
            return out.isOk();
        });
        out.text("\n]\n");
        break;
    case PrintFormat::Jsonl:
        forEachRow(question, [&](const Row &row) {
            jsonRow(out, row, columns);
            out.text("\n");
            return out.isOk();
        });
        break;
    case PrintFormat::Csv: {
        const char *sep = "";
        for (const Column *c : columns) {
            out.text(sep);
            out.text(c->name);
            sep = ",";
        }
        out.text("\r\n");
        std::vector<LastCell> last(columns.size());
        forEachRow(question, [&](const Row &row) {
            csvRow(out, row, columns, last);
            return out.isOk();
        });
        break;
    }
    }
    return out.flush();
}

} // namespace wtd
