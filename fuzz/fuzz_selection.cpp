// The selection reader's transfer rules under any order of owner events: never more than the limit
// held, never a value that is not what was read, never past the deadline, never back from an end.
#include "core/SelectionTransfer.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using wtd::SelectionTransfer;
    if (size < 2)
        return 0;
    const qsizetype limit = qsizetype(data[0]) * 37 + data[1];
    constexpr qint64 kDeadline = 5000;
    SelectionTransfer t(limit, kDeadline);
    QByteArray sent;
    qint64 now = 0;
    std::size_t at = 2;
    const auto next = [&] { return at < size ? data[at++] : std::uint8_t(0); };
    while (at < size) {
        const SelectionTransfer::State before = t.state();
        const std::uint8_t op = next();
        switch (op % 6) {
        case 0:
            t.selectionNotified(op & 8);
            break;
        case 1:
            t.propertyWritten();
            break;
        case 2: { // an INCR value
            const quint32 bound = quint32(next()) << (next() % 24);
            t.propertyRead(true, QByteArrayView(reinterpret_cast<const char *>(&bound), 4), 0);
            break;
        }
        case 3: { // a value or chunk, no longer than the read asked for
            const qsizetype asked = (t.readLength() + 3) / 4 * 4;
            const qsizetype n = std::min<qsizetype>(asked, next() * 4 + next() % 4);
            const quint32 after = next() % 4 == 0 ? quint32(next()) << 16 : 0;
            QByteArray bytes(n, char(op));
            if (t.state() == SelectionTransfer::State::Reading)
                sent += bytes;
            t.propertyRead(false, bytes, after);
            break;
        }
        default:
            now += next() * 16;
            t.timeIs(now);
            break;
        }
        if (t.data().size() > limit || t.readLength() < 4)
            std::abort();
        if (before >= SelectionTransfer::State::Received && t.state() != before)
            std::abort();
        if (now >= kDeadline && !t.isFinished())
            std::abort();
        if (t.waitFor(now) > kDeadline - std::min(now, kDeadline))
            std::abort();
    }
    // A value is all that was read; an ended transfer without one keeps nothing.
    if (t.state() == SelectionTransfer::State::Received && sent != t.data())
        std::abort();
    if (t.isFinished() && t.state() != SelectionTransfer::State::Received && !t.data().isEmpty())
        std::abort();
    return 0;
}
