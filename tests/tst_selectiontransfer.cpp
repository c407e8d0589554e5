// The selection reader's transfer rules without an X server: each row is the events a reader feeds
// in, as an owner would cause them, and how the transfer ends.
#include "core/SelectionTransfer.h"

#include <QTest>

using namespace wtd;

Q_DECLARE_METATYPE(wtd::SelectionTransfer::State)

namespace {

constexpr qint64 kDeadline = 5000;

// Events, blank-separated: N the owner converted, n it refused, W the property was written,
// I<bound> an INCR value read, R<bytes>[+<kept back>] a value or chunk read, T<ms> the clock.
struct Run
{
    SelectionTransfer::State state;
    QByteArray data;    // what the transfer holds at the end
    QByteArray sent;    // every byte read, in order
    qsizetype held = 0; // the most it held at any time
    bool readsWithinLimit = true;
};

Run run(qsizetype limit, const QString &events)
{
    SelectionTransfer t(limit, kDeadline);
    Run r;
    for (const QString &e : events.split(u' ', Qt::SkipEmptyParts)) {
        const QStringView arg = QStringView(e).mid(1);
        switch (e.at(0).unicode()) {
        case u'N':
            t.selectionNotified(true);
            break;
        case u'n':
            t.selectionNotified(false);
            break;
        case u'W':
            t.propertyWritten();
            break;
        case u'I': {
            const quint32 bound = arg.toUInt();
            t.propertyRead(true, QByteArrayView(reinterpret_cast<const char *>(&bound), 4), 0);
            break;
        }
        case u'R': {
            const qsizetype plus = arg.indexOf(u'+');
            const qsizetype size = arg.left(plus).toLongLong();
            const quint32 after = plus < 0 ? 0 : arg.mid(plus + 1).toUInt();
            // The server gives at most what was asked for, in whole 32-bit units.
            r.readsWithinLimit = r.readsWithinLimit && size <= (t.readLength() + 3) / 4 * 4;
            // A read the transfer did not ask for (out of turn) must change nothing.
            const bool asked = t.state() == SelectionTransfer::State::Reading;
            QByteArray bytes(size, Qt::Uninitialized);
            for (qsizetype i = 0; i < size; ++i)
                bytes[i] = char('a' + (r.sent.size() + i) % 26);
            if (asked)
                r.sent += bytes;
            t.propertyRead(false, bytes, after);
            break;
        }
        case u'T':
            t.timeIs(arg.toLongLong());
            break;
        }
        r.held = std::max(r.held, t.data().size());
    }
    r.state = t.state();
    r.data = t.data();
    return r;
}

} // namespace

class tst_SelectionTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void transfer_data();
    void transfer();
    void waitsNoLongerThanTheDeadline();
};

void tst_SelectionTransfer::transfer_data()
{
    using S = SelectionTransfer::State;
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<QString>("events");
    QTest::addColumn<S>("state");
    QTest::addColumn<qsizetype>("received"); // bytes of the value, when received

    QTest::newRow("value") << qsizetype(100) << "N R10" << S::Received << qsizetype(10);
    QTest::newRow("empty value") << qsizetype(100) << "N R0" << S::Received << qsizetype(0);
    QTest::newRow("value at the limit") << qsizetype(10) << "N R10" << S::Received << qsizetype(10);
    QTest::newRow("one byte over") << qsizetype(10) << "N R11" << S::TooLarge << qsizetype(0);
    QTest::newRow("server kept the rest back")
        << qsizetype(10) << "N R12+200000000" << S::TooLarge << qsizetype(0);
    QTest::newRow("owner refused") << qsizetype(10) << "n" << S::Refused << qsizetype(0);
    QTest::newRow("events before the notify")
        << qsizetype(10) << "W R5 I0 N R5" << S::Received << qsizetype(5);
    QTest::newRow("nothing after the end")
        << qsizetype(10) << "N R3 W R4 n T9000" << S::Received << qsizetype(3);

    QTest::newRow("incremental") << qsizetype(100) << "N I0 W R4 W R4 W R3 W R0" << S::Received
                                 << qsizetype(11);
    QTest::newRow("incremental at the limit")
        << qsizetype(8) << "N I8 W R4 W R4 W R0" << S::Received << qsizetype(8);
    QTest::newRow("incremental, no chunk")
        << qsizetype(8) << "N I0 W R0" << S::Received << qsizetype(0);
    QTest::newRow("announced beyond the limit")
        << qsizetype(8) << "N I9" << S::TooLarge << qsizetype(0);
    QTest::newRow("announced 200 MiB")
        << qsizetype(30001) << "N I209715200" << S::TooLarge << qsizetype(0);
    QTest::newRow("chunk passes the limit")
        << qsizetype(10) << "N I0 W R6 W R5" << S::TooLarge << qsizetype(0);
    QTest::newRow("lying owner, large chunks")
        << qsizetype(30001) << "N I4096 W R30000 W R2+262142" << S::TooLarge << qsizetype(0);
    QTest::newRow("chunk read before it was written")
        << qsizetype(10) << "N I0 R4 W R4 W R0" << S::Received << qsizetype(4);
    QTest::newRow("incr inside incr") << qsizetype(10) << "N I0 W I0" << S::Refused << qsizetype(0);

    // One deadline for the whole transfer, however the owner spaces its chunks.
    QTest::newRow("never answers") << qsizetype(10) << "T4999 T5000" << S::TimedOut << qsizetype(0);
    QTest::newRow("trickling chunks")
        << qsizetype(100) << "N I0 T1900 W R1 T3900 W R1 T5000 W R1 W R0" << S::TimedOut
        << qsizetype(0);
    QTest::newRow("owner died mid-transfer")
        << qsizetype(100) << "N I0 W R4 T5001" << S::TimedOut << qsizetype(0);
    QTest::newRow("last chunk just in time")
        << qsizetype(100) << "N I0 T4000 W R3 T4999 W R0 T5000" << S::Received << qsizetype(3);
}

void tst_SelectionTransfer::transfer()
{
    QFETCH(qsizetype, limit);
    QFETCH(QString, events);
    QFETCH(SelectionTransfer::State, state);
    QFETCH(qsizetype, received);

    const Run r = run(limit, events);
    QCOMPARE(r.state, state);
    QVERIFY(r.readsWithinLimit);
    QVERIFY2(r.held <= limit, qPrintable(QString::number(r.held)));
    if (state == SelectionTransfer::State::Received) {
        QCOMPARE(r.data.size(), received);
        QCOMPARE(r.data, r.sent.left(received));
    } else {
        QVERIFY(r.data.isEmpty());
    }
}

void tst_SelectionTransfer::waitsNoLongerThanTheDeadline()
{
    SelectionTransfer t(100, kDeadline);
    QCOMPARE(t.waitFor(0), kDeadline);
    QCOMPARE(t.waitFor(4000), qint64(1000));
    QCOMPARE(t.waitFor(7000), qint64(0));
    t.selectionNotified(true);
    QCOMPARE(t.readLength(), qsizetype(101));
    t.timeIs(kDeadline);
    QCOMPARE(t.state(), SelectionTransfer::State::TimedOut);
}

QTEST_APPLESS_MAIN(tst_SelectionTransfer)
#include "tst_selectiontransfer.moc"
