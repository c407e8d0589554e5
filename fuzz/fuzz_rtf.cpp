// The log's RTF reader on arbitrary bytes: never a crash, and whatever it accepts survives a round
// trip through the writer with the same runs.
#include "core/Rtf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView in(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<wtd::RtfDocument> doc = wtd::readRtf(in);
    if (!doc)
        return 0;
    check(doc->fontHalfPoints >= 1 && doc->fontHalfPoints <= 3276);
    for (qsizetype i = 0; i < doc->runs.size(); ++i) {
        check(!doc->runs[i].text.isEmpty());
        check(i == 0 || doc->runs[i].color != doc->runs[i - 1].color);
    }

    const std::optional<wtd::RtfDocument> again = wtd::readRtf(wtd::writeRtf(*doc));
    check(again.has_value());
    check(again->runs == doc->runs);
    check(doc->runs.isEmpty() || again->fontHalfPoints == doc->fontHalfPoints);
    return 0;
}
