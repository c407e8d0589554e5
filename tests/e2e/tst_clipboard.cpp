#include "app/LogClipboard.h"
#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "core/PasteContent.h"
#include "widgets/FieldPaste.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"
#include "widgets/SelectionPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

using namespace wtd;

// The log's copies as another X client sees the clipboard, and pastes from other clients, hostile
// ones among them (tests/e2e/hung_clipboard_owner.cpp).
class tst_Clipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void copyRtf();
    void copyPlain();
    void pasteFromHostileOwner_data();
    void pasteFromHostileOwner();
    void menuAndMiddleClickWithHungOwner();
    void pasteFromOwner_data();
    void pasteFromOwner();
    void pasteOwnCopy();
    void fieldPaste();

private:
    void startOwner(QProcess &owner, const QStringList &arguments);
    QImage grabLog() const;
    qint64 keysUntilShown(const QStringList &keys);
    // Runs xclip against the clipboard while this process, the owner, keeps serving it.
    void readClipboard(const QString &target, QByteArray &out, int &exitCode);
    QStringList targets();

    QWidget m_window;
    RichLog *m_log = nullptr;
};

void tst_Clipboard::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registerFonts();
    for (const char *tool : {"xclip", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("needs %1").arg(QLatin1String(tool))));
    }
    // A steady caret: the screen changes only by what a key does.
    QApplication::setCursorFlashTime(0);
    m_log = new RichLog(&m_window);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    m_log->setFont(font);
    m_log->resize(785, 89);
    writeLog(*m_log, computeLevels(10, 90, 2));
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    m_log->setFocus();
}

void tst_Clipboard::readClipboard(const QString &target, QByteArray &out, int &exitCode)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                 QStringLiteral("-t"), target});
    QVERIFY(xclip.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(xclip.state(), QProcess::NotRunning, 20000);
    out = xclip.readAllStandardOutput();
    exitCode = xclip.exitStatus() == QProcess::NormalExit ? xclip.exitCode() : -1;
}

QStringList tst_Clipboard::targets()
{
    QByteArray out;
    int exitCode = -1;
    readClipboard(QStringLiteral("TARGETS"), out, exitCode);
    return exitCode == 0 ? QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts)
                         : QStringList();
}

void tst_Clipboard::copyRtf()
{
    copyLogRtf(*m_log);
    const QStringList offered = targets();
    QVERIFY2(offered.contains(QStringLiteral("text/rtf")), qPrintable(offered.join(u' ')));
    QVERIFY(offered.contains(QStringLiteral("application/rtf")));
    for (const char *text : {"UTF8_STRING", "STRING", "TEXT", "text/plain",
                             "text/plain;charset=utf-8", "COMPOUND_TEXT"})
        QVERIFY2(!offered.contains(QLatin1String(text)), text);

    const QByteArray expected = writeRtf(m_log->richContent());
    for (const QString &type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}) {
        QByteArray rtf;
        int exitCode = -1;
        readClipboard(type, rtf, exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(rtf, expected);
        QVERIFY(!rtf.endsWith('\0'));
        const std::optional<RtfDocument> doc = readRtf(rtf);
        QVERIFY(doc);
        QCOMPARE(doc->runs, m_log->richContent().runs);
        QCOMPARE(doc->fontFamily, QStringLiteral("Tahoma"));
    }

    // A plain-text reader gets nothing.
    QByteArray text;
    int exitCode = -1;
    readClipboard(QStringLiteral("UTF8_STRING"), text, exitCode);
    QVERIFY(exitCode != 0 || text.isEmpty());
}

void tst_Clipboard::copyPlain()
{
    copyLogPlain(*m_log, &m_window);
    const QStringList offered = targets();
    QVERIFY2(offered.contains(QStringLiteral("UTF8_STRING")), qPrintable(offered.join(u' ')));
    QVERIFY(offered.contains(QStringLiteral("text/rtf")));

    QByteArray text;
    int exitCode = -1;
    readClipboard(QStringLiteral("UTF8_STRING"), text, exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(QString::fromUtf8(text), m_log->plainText());
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QByteArray(" -----  All results shown here are purely theorical ! -----\r"));
    QCOMPARE(lines[1], QByteArray("\r"));
    QVERIFY(lines[6].isEmpty());

    QByteArray rtf;
    readClipboard(QStringLiteral("text/rtf"), rtf, exitCode);
    QCOMPARE(exitCode, 0);
    const std::optional<RtfDocument> doc = readRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(doc->runs.size(), qsizetype(1));
    QCOMPARE(doc->runs[0].color, std::optional<TColor>(clBlack));
    QCOMPARE(doc->runs[0].text,
             QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

namespace {

// The peak resident memory of this process since the last reset, in KiB.
qint64 peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace

void tst_Clipboard::startOwner(QProcess &owner, const QStringList &arguments)
{
    owner.start(QStringLiteral(WTD_HUNG_OWNER), arguments);
    QVERIFY(owner.waitForReadyRead(20000));
    QCOMPARE(owner.readLine(), QByteArray("ready\n"));
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
}

QImage tst_Clipboard::grabLog() const
{
    const QPoint at = m_log->mapTo(&m_window, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(m_window.winId(), at.x(), at.y(), m_log->width(), m_log->height())
        .toImage();
}

// Real keys through the X server, and the time until what they do is on the screen: the window
// must take them, and paint, while a paste is on its way.
qint64 tst_Clipboard::keysUntilShown(const QStringList &keys)
{
    // Whatever was still to be painted first, so that only the keys change the screen.
    m_log->viewport()->repaint();
    QImage before = grabLog();
    for (QImage again; (again = grabLog()) != before;) {
        QTest::qWait(20);
        before = again;
    }
    QElapsedTimer timer;
    timer.start();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList {QStringLiteral("key")} + keys);
    while (grabLog() == before && timer.elapsed() < 30000)
        QTest::qWait(2);
    xdotool.waitForFinished();
    return timer.elapsed();
}

// Ctrl+V while another program holds the clipboard and misbehaves, every form the log accepts on
// offer: a key typed right after it shows at once, a second Ctrl+V starts no second wait, the
// paste gives up at the deadline (or as soon as the data passes the limit) with the log as the
// user left it, and memory stays small.
void tst_Clipboard::pasteFromHostileOwner_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("formats");
    const int all =
        int(RichLog::ClipFormat::Rtf | RichLog::ClipFormat::PlainText | RichLog::ClipFormat::Html);
    QTest::newRow("never answers") << "never" << all;
    QTest::newRow("never answers, RTF alone") << "never" << int(RichLog::ClipFormat::Rtf);
    QTest::newRow("answers the targets, then hangs") << "targets" << all;
    QTest::newRow("trickles a chunk every 2 s") << "trickle" << all;
    QTest::newRow("200 MiB incrementally") << "big" << all;
    QTest::newRow("200 MiB incrementally, text alone")
        << "big" << int(RichLog::ClipFormat::PlainText);
    QTest::newRow("dies mid-transfer") << "dies" << all;
}

void tst_Clipboard::pasteFromHostileOwner()
{
    QFETCH(QString, mode);
    QFETCH(int, formats);
    QProcess owner;
    startOwner(owner, {mode});
    resetPeak();

    const RichLog::ClipFormats kept = m_log->clipboardFormats();
    m_log->setClipboardFormats(RichLog::ClipFormats(formats));
    QTextCursor end = m_log->textCursor();
    end.movePosition(QTextCursor::End);
    m_log->setTextCursor(end);
    const QString before = m_log->plainText();
    QElapsedTimer sincePaste;
    sincePaste.start();
    const qint64 first = keysUntilShown({QStringLiteral("ctrl+v"), QStringLiteral("x")});
    const bool waited = m_log->isPasteWaiting();
    const qint64 second = keysUntilShown({QStringLiteral("ctrl+v"), QStringLiteral("y")});
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->isPasteWaiting(), 15000);
    const qint64 ended = sincePaste.elapsed();
    m_log->setClipboardFormats(kept);
    owner.kill();
    owner.waitForFinished();
    const qint64 peak = peakKib();
    qInfo("%s: a key shown %lld ms after Ctrl+V, %lld ms after a second one; the paste ended "
          "after %lld ms; peak resident memory %lld KiB",
          qPrintable(mode), first, second, ended, peak);

    QVERIFY2(first < 200, qPrintable(QString::number(first)));
    QVERIFY2(second < 200, qPrintable(QString::number(second)));
    // A large transfer may be over, and an owner that died may be noticed, before the key shows.
    QVERIFY(waited || mode == u"big" || mode == u"dies");
    QVERIFY2(ended < SelectionPaste::kDeadlineMs + 1000, qPrintable(QString::number(ended)));
    QCOMPARE(m_log->plainText().mid(before.size()), QStringLiteral("xy"));
    QVERIFY(m_log->plainText().startsWith(before));
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow memory and quarantine make the figure its own, not the program's.
    QVERIFY(peak > 0);
#else
    QVERIFY2(peak > 0 && peak < 80 * 1024, qPrintable(QString::number(peak)));
#endif
    QTest::keyClick(m_log, Qt::Key_Backspace);
    QTest::keyClick(m_log, Qt::Key_Backspace);
    QCOMPARE(m_log->plainText(), before);
}

// The context menu and a middle click while the owner of both selections hangs: the menu opens at
// once with Paste offered (the selection has an owner), its Paste and a middle click each return
// at once, and only one wait runs, which leaves the log unchanged.
void tst_Clipboard::menuAndMiddleClickWithHungOwner()
{
    QProcess owner;
    startOwner(owner, {QStringLiteral("never")});
    const QString before = m_log->plainText();
    const QPoint inside = m_log->viewport()->rect().center();

    QElapsedTimer timer;
    timer.start();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, inside,
                                m_log->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(m_log->viewport(), &menuEvent);
    const qint64 menuMs = timer.elapsed();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction *paste = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().contains(QStringLiteral("Paste")))
            paste = action;
    }
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    timer.restart();
    paste->trigger();
    menu->close();
    const qint64 pasteMs = timer.elapsed();
    QVERIFY(m_log->isPasteWaiting());

    timer.restart();
    QTest::mouseClick(m_log->viewport(), Qt::MiddleButton, {}, inside);
    const qint64 middleMs = timer.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->isPasteWaiting(), 15000);
    owner.kill();
    owner.waitForFinished();
    qInfo("menu opened in %lld ms, its Paste returned in %lld ms, a middle click in %lld ms",
          menuMs, pasteMs, middleMs);
    QVERIFY2(menuMs < 200, qPrintable(QString::number(menuMs)));
    QVERIFY2(pasteMs < 200, qPrintable(QString::number(pasteMs)));
    QVERIFY2(middleMs < 200, qPrintable(QString::number(middleMs)));
    QCOMPARE(m_log->plainText(), before);
}

// Owners that answer: what they offer comes in through the reader, cleaned and within the limits.
void tst_Clipboard::pasteFromOwner_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("added");
    QTest::newRow("text") << QStringList {QStringLiteral("text"),
                                          QStringLiteral("pasted\x7f t\u0085e\u009bxt\tok\n")}
                          << QStringLiteral("pasted text\tok\r\n");
    const QString long5000 = QString(4999, u'w') + u'\u00e9';
    QTest::newRow("text in chunks") << QStringList {QStringLiteral("incr"), long5000} << long5000;
    QTest::newRow("text beyond the limit, in chunks")
        << QStringList {QStringLiteral("incr"), QString(kMaxPasteCharacters + 1, u'w')}
        << QString();
    QTest::newRow("rtf") << QStringList {QStringLiteral("rtf"),
                                         QStringLiteral(
                                             "{\\rtf1 {\\colortbl;\\red255\\green0\\blue0;}"
                                             "\\cf1 red\\cf0 \\u133?black}")}
                         << QStringLiteral("redblack");
}

void tst_Clipboard::pasteFromOwner()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, added);
    QProcess owner;
    startOwner(owner, arguments);
    const RichLog::ClipFormats kept = m_log->clipboardFormats();
    m_log->setClipboardFormats(RichLog::ClipFormat::Rtf | RichLog::ClipFormat::PlainText
                               | RichLog::ClipFormat::Html);
    QTextCursor end = m_log->textCursor();
    end.movePosition(QTextCursor::End);
    m_log->setTextCursor(end);
    const int at = end.position();
    const QString before = m_log->plainText();
    m_log->setFocus();
    QTest::keyClick(m_log, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->isPasteWaiting(), 15000);
    m_log->setClipboardFormats(kept);
    owner.kill();
    owner.waitForFinished();
    const QString after = m_log->plainText();
    QVERIFY(after.startsWith(before));
    QCOMPARE(after.mid(before.size()), added);
    QTextCursor c = m_log->textCursor();
    c.setPosition(at, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    QCOMPARE(m_log->plainText(), before);
}

// The log's own copy pastes as soon as asked: Qt holds it, no one is waited for.
void tst_Clipboard::pasteOwnCopy()
{
    copyLogPlain(*m_log, &m_window);
    QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
    const QString before = m_log->plainText();
    m_log->selectAll();
    QTest::keyClick(m_log, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!m_log->isPasteWaiting());
    QCOMPARE(m_log->plainText(), before);
    QTextCursor c = m_log->textCursor();
    c.movePosition(QTextCursor::End);
    m_log->setTextCursor(c);
    const int at = c.position();
    QTest::keyClick(m_log, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!m_log->isPasteWaiting());
    QVERIFY(m_log->plainText().startsWith(before));
    QVERIFY(m_log->plainText().size() > before.size());
    c = m_log->textCursor();
    c.setPosition(at, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    QCOMPARE(m_log->plainText(), before);
}

// A value dialog's field reads pastes as the log does: with a hung owner, a key typed after
// Ctrl+V shows at once, the context menu opens at once with Paste offered, a middle click returns
// at once, and the field keeps what was typed; an owner that answers has its text pasted.
void tst_Clipboard::fieldPaste()
{
    QLineEdit field;
    field.setFont(QFont(QStringLiteral("Tahoma")));
    field.resize(200, 30);
    readPastesOffThread(&field);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    const auto grab = [&field] {
        return QGuiApplication::primaryScreen()->grabWindow(field.winId()).toImage();
    };

    QProcess hung;
    startOwner(hung, {QStringLiteral("never")});
    QElapsedTimer timer;
    // The menu runs its own loop: looked at, then closed, from inside it.
    qint64 menuMs = -1;
    bool pasteOffered = false;
    QTimer::singleShot(0, &field, [&] {
        menuMs = timer.elapsed();
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                pasteOffered |= a->text().contains(QStringLiteral("Paste")) && a->isEnabled();
            menu->close();
        }
    });
    timer.restart();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10),
                                field.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&field, &menuEvent);
    QImage before = grab();
    for (QImage again; (again = grab()) != before;) {
        QTest::qWait(20);
        before = again;
    }
    timer.restart();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("key"), QStringLiteral("ctrl+v"), QStringLiteral("5")});
    while (grab() == before && timer.elapsed() < 30000)
        QTest::qWait(2);
    const qint64 keyMs = timer.elapsed();
    xdotool.waitForFinished();
    QTRY_COMPARE(field.text(), QStringLiteral("5"));

    timer.restart();
    QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(10, 10));
    const qint64 middleMs = timer.elapsed();
    QTest::qWait(int(SelectionPaste::kDeadlineMs) + 500);
    hung.kill();
    hung.waitForFinished();
    qInfo("field: a key shown %lld ms after Ctrl+V, the menu open in %lld ms, a middle click "
          "returned in %lld ms",
          keyMs, menuMs, middleMs);
    QVERIFY2(keyMs < 200, qPrintable(QString::number(keyMs)));
    QVERIFY2(menuMs >= 0 && menuMs < 200, qPrintable(QString::number(menuMs)));
    QVERIFY(pasteOffered);
    QVERIFY2(middleMs < 200, qPrintable(QString::number(middleMs)));
    QCOMPARE(field.text(), QStringLiteral("5"));

    QProcess answering;
    startOwner(answering, {QStringLiteral("text"), QStringLiteral("42.5")});
    field.clear();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(field.text(), QStringLiteral("42.5"));
    answering.kill();
    answering.waitForFinished();
}

QTEST_MAIN(tst_Clipboard)
#include "tst_clipboard.moc"
