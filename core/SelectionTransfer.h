#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace wtd {

// One conversion of an X selection as its requestor follows it (ICCCM): the SelectionNotify, then
// the property read whole or, when its type is INCR, chunk by chunk as the owner writes them, each
// read deleting the property to ask for the next, an empty chunk ending it. Fed with the events by
// its reader, it holds no connection and never waits: the reader asks the server, this decides.
//
// Two bounds hold whatever the owner does. Size: the value is dropped as soon as it passes `limit`
// bytes (an INCR's announced lower bound already, else the chunk that passes it), and a read asks
// for at most one byte more than the room left, so no more than limit + 4 bytes are ever held.
// Time: one deadline for the whole transfer, however the owner trickles its chunks.
class SelectionTransfer
{
public:
    enum class State {
        Converting,  // waiting for the SelectionNotify
        Reading,     // the property holds a value (or the next chunk): read and delete it
        Incremental, // INCR: waiting for the owner's next chunk
        Received,    // done: data() is the whole value
        TooLarge,    // the value passed the limit; nothing kept
        Refused,     // the owner could not convert (property None)
        TimedOut,    // the deadline came first; nothing kept
    };

    // `deadline` on the reader's clock, in ms (the same clock as every time given later).
    SelectionTransfer(qsizetype limit, qint64 deadline);

    State state() const { return m_state; }
    bool isFinished() const { return m_state >= State::Received; }
    qsizetype limit() const { return m_limit; }
    // Bytes to ask for at the next read: one more than fits, so that a longer value is seen.
    qsizetype readLength() const;
    // How long the reader may wait for the next event, at `now`; 0 once the deadline has passed.
    qint64 waitFor(qint64 now) const;

    // The SelectionNotify: whether the owner stored the value (its property is not None).
    void selectionNotified(bool converted);
    // A PropertyNotify telling that the owner wrote our property (ignored but while incremental).
    void propertyWritten();
    // The property read with delete: INCR or not, the bytes that came (of a format 32 INCR value,
    // in the reader's byte order) and the number the server kept back beyond the read's length.
    void propertyRead(bool incr, QByteArrayView bytes, quint32 bytesAfter);
    // The clock: at or past the deadline, an unfinished transfer ends as TimedOut.
    void timeIs(qint64 now);

    const QByteArray &data() const { return m_data; }
    QByteArray takeData();

private:
    void finish(State state);

    qsizetype m_limit;
    qint64 m_deadline;
    State m_state = State::Converting;
    bool m_incremental = false;
    QByteArray m_data;
};

} // namespace wtd
