#include "core/Printing.h"

#include "core/LogContent.h"
#include "core/Rtf.h"

#include <charconv>

namespace wtd {

namespace {

constexpr std::array<PrintFormatRow, kPrintFormatCount> kPrintFormats {{
    {PrintFormat::Text, u"text", u"the log's lines"},
    {PrintFormat::Rtf, u"rtf", u"the coloured log as RTF"},
    {PrintFormat::Json, u"json", u"the unrounded figures"},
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

// JSON numbers: the shortest text that reads back as the same double, always with a point or an
// exponent. std::to_chars ignores the C library's locale.
QByteArray jsonNumber(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    QByteArray s(buf, ec == std::errc() ? int(end - buf) : 0);
    if (!s.contains('.') && !s.contains('e'))
        s += ".0";
    return s;
}

// Written by hand rather than through QJsonDocument: QJsonObject sorts its keys and writes a whole
// double without a point ("10"), while the figures keep their order and always read as decimals.
QByteArray jsonLevels(const LevelValues &v)
{
    const auto level = [&v](double SoundLevels::*x) {
        return v.sound ? jsonNumber((*v.sound).*x) : "null";
    };
    QByteArray out = "{\"power_w\": " + jsonNumber(v.ElecPower) + ", \"sensitivity_db\": "
        + jsonNumber(v.SpeakerSensitivity) + ", \"distance_m\": " + jsonNumber(v.SpeakerDistance)
        + ", \"spl_1m_db\": " + level(&SoundLevels::SplAt1m)
        + ", \"spl_distance_db\": " + level(&SoundLevels::SplAtDistance)
        + ", \"attenuation_db\": " + level(&SoundLevels::DistanceLossDb) + ", \"vrms\": {";
    const char *sep = "";
    for (int ohms : kLoadOhms) {
        out += sep;
        out += '"' + QByteArray::number(ohms) + "\": " + jsonNumber(rmsVoltage(v.ElecPower, ohms));
        sep = ", ";
    }
    out += "}}\n";
    return out;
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
        return jsonLevels(levels);
    }
    return {};
}

} // namespace wtd
