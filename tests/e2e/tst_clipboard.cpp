#include "app/LogClipboard.h"
#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace wtd;

// The log's two copy actions as another X client sees the clipboard.
class tst_Clipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void copyRtf();
    void copyPlain();
    void pasteFromHungOwner_data();
    void pasteFromHungOwner();

private:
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
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QFAIL("xclip is needed");
    m_log = new RichLog(&m_window);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    m_log->setFont(font);
    m_log->resize(785, 89);
    writeLog(*m_log, computeLevels(10, 90, 2));
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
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

// Ctrl+V while another program holds the clipboard and has stopped answering: the log waits for it
// once (Qt's 5 s) and is back, unchanged; every form the log accepts is on offer.
void tst_Clipboard::pasteFromHungOwner_data()
{
    QTest::addColumn<int>("formats");
    QTest::newRow("every format") << int(RichLog::ClipFormat::Rtf | RichLog::ClipFormat::PlainText
                                         | RichLog::ClipFormat::Html);
    QTest::newRow("RTF alone") << int(RichLog::ClipFormat::Rtf);
}

void tst_Clipboard::pasteFromHungOwner()
{
    QFETCH(int, formats);
    QProcess owner;
    owner.start(QStringLiteral(WTD_HUNG_OWNER), {});
    QVERIFY(owner.waitForReadyRead(20000));
    QCOMPARE(owner.readLine(), QByteArray("ready\n"));
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());

    const RichLog::ClipFormats kept = m_log->clipboardFormats();
    m_log->setClipboardFormats(RichLog::ClipFormats(formats));
    const QString before = m_log->plainText();
    m_log->setFocus();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(m_log, Qt::Key_V, Qt::ControlModifier);
    const qint64 ms = timer.elapsed();
    m_log->setClipboardFormats(kept);
    owner.kill();
    owner.waitForFinished();
    qInfo("Ctrl+V returned after %lld ms", ms);
    QVERIFY2(ms < 6000, qPrintable(QString::number(ms)));
    QCOMPARE(m_log->plainText(), before);
}

QTEST_MAIN(tst_Clipboard)
#include "tst_clipboard.moc"
