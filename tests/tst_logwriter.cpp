#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "core/Rtf.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace wtd;

namespace {

LevelValues levelsFor(double power, double sensitivity, double distance)
{
    return computeLevels(power, sensitivity, distance);
}

} // namespace

// The log's content written into the log widget.
class tst_LogWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void linesEndInCrLf();
    void widgetKeepsRunColors();
    void oneChangePerRewrite();
};

void tst_LogWriter::initTestCase()
{
    registerFonts();
}

// The widget holds the content's lines, each ended by CR LF, in the user's locale by default.
void tst_LogWriter::linesEndInCrLf()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const LevelValues v = levelsFor(10, 90, 2);
    RichLog log;
    writeLog(log, v);
    const QString text = log.plainText();
    const QString content = logDocument(logElements(v), kLogFontFamily.toString(),
                                        rtfHalfPointsForPixels(kLogFontPixels))
                                .plainText();
    QVERIFY(content.contains(QStringLiteral("10,0 W")));
    QCOMPARE(text, QString(content).replace(u'\n', QStringLiteral("\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
}

void tst_LogWriter::widgetKeepsRunColors()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QList<LogElement> elements = logElements(levelsFor(10, 90, 2));
    RichLog log;
    writeLog(log, levelsFor(10, 90, 2));
    const QList<RtfRun> runs = log.richContent().runs;

    // Each run of the log is found, in order and in its own color.
    qsizetype at = 0;
    for (const LogElement &e : elements) {
        if (e.kind != LogElement::Kind::Run)
            continue;
        while (at < runs.size() && !runs[at].text.contains(e.text.trimmed()))
            ++at;
        QVERIFY2(at < runs.size(), qPrintable(e.text));
        QCOMPARE(runs[at].color, std::optional<TColor>(e.color));
    }
    QCOMPARE(log.richContent().plainText().count(u'\n'), 6);
}

void tst_LogWriter::oneChangePerRewrite()
{
    QLocale::setDefault(QLocale::c());
    RichLog log;
    log.resize(785, 89);
    log.show();
    writeLog(log, levelsFor(10, 90, 2));
    QTextCursor end = log.textCursor();
    end.movePosition(QTextCursor::End);
    log.setTextCursor(end);
    QVERIFY(log.verticalScrollBar()->value() > 0);
    QSignalSpy changes(log.document(), &QTextDocument::contentsChanged);
    writeLog(log, levelsFor(20, 90, 2));
    QCOMPARE(changes.count(), 1);
    QVERIFY(log.plainText().contains(QStringLiteral("20.0 W")));
    // The rewrite is not an undo step, and the view stays at the top.
    QVERIFY(!log.document()->isUndoAvailable());
    QCOMPARE(log.textCursor().position(), 0);
    QCOMPARE(log.verticalScrollBar()->value(), 0);
}

QTEST_MAIN(tst_LogWriter)
#include "tst_logwriter.moc"
