#include "core/SelectionTransfer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace wtd {

SelectionTransfer::SelectionTransfer(qsizetype limit, qint64 deadline)
    : m_limit(std::max<qsizetype>(0, limit))
    , m_deadline(deadline)
{
}

qsizetype SelectionTransfer::readLength() const
{
    // An INCR value is one 32-bit number; anything else needs one byte beyond the room left.
    return std::max<qsizetype>(4, m_limit - m_data.size() + 1);
}

qint64 SelectionTransfer::waitFor(qint64 now) const
{
    return std::max<qint64>(0, m_deadline - now);
}

void SelectionTransfer::finish(State state)
{
    m_state = state;
    if (state != State::Received)
        m_data = QByteArray();
}

void SelectionTransfer::selectionNotified(bool converted)
{
    if (m_state != State::Converting)
        return;
    if (converted)
        m_state = State::Reading;
    else
        finish(State::Refused);
}

void SelectionTransfer::propertyWritten()
{
    if (m_state == State::Incremental)
        m_state = State::Reading;
}

void SelectionTransfer::propertyRead(bool incr, QByteArrayView bytes, quint32 bytesAfter)
{
    if (m_state != State::Reading)
        return;
    if (!m_incremental && incr) {
        // The owner sends chunks; the value is its lower bound of the whole size.
        quint32 lowerBound = 0;
        if (bytes.size() >= qsizetype(sizeof lowerBound))
            std::memcpy(&lowerBound, bytes.data(), sizeof lowerBound);
        if (qint64(lowerBound) > m_limit) {
            finish(State::TooLarge);
            return;
        }
        m_incremental = true;
        m_state = State::Incremental;
        return;
    }
    if (incr) { // an INCR inside an INCR transfer is no chunk
        finish(State::Refused);
        return;
    }
    if (qint64(m_data.size()) + bytes.size() + qint64(bytesAfter) > m_limit) {
        finish(State::TooLarge);
        return;
    }
    if (m_incremental && bytes.isEmpty()) {
        m_state = State::Received;
        return;
    }
    m_data.append(bytes);
    m_state = m_incremental ? State::Incremental : State::Received;
}

void SelectionTransfer::timeIs(qint64 now)
{
    if (!isFinished() && now >= m_deadline)
        finish(State::TimedOut);
}

QByteArray SelectionTransfer::takeData()
{
    return std::exchange(m_data, QByteArray());
}

} // namespace wtd
