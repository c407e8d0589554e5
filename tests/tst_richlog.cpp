/*
 * Exercises the log widget from outside: content goes in as runs, line breaks, rules, keystrokes
 * or pastes, and is read back as plain text, rich content, pixels or clipboard data. RTF serves as
 * a second route, since what the writer produces is parsed again and compared with the log. The
 * default locale and the clipboard outlive a single test, so both are reset before each one. Order
 * matters in the clipboard tests: copying the whole log as RTF narrows what later pastes accept,
 * and each copy replaces the data fetched before it.
 */
#include "app/LogClipboard.h"
#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace wtd;

namespace {

// 10 W, 90 dB sensitivity and 2 m. Doubling the distance from 1 m costs about 6.0 dB, which is the
// level difference the RTF test looks for.
LevelValues startLevels()
{
    return computeLevels(10, 90, 2);
}

// "|" appends a line break, "-" a rule, anything else a run.
void build(RichLog &log, const QStringList &ops)
{
    for (const QString &op : ops) {
        if (op == u"|")
            log.appendLineBreak();
        else if (op == u"-")
            log.appendRule(clGray, 1, Qt::SolidLine);
        else
            log.appendRun(op, clSilver);
    }
}

// A null argument leaves its format off the clipboard altogether, while an empty but non-null one
// would still be offered. Passing {} is therefore how a test offers RTF or HTML without a text
// form beside it.
void putOnClipboard(const QString &text, const QByteArray &rtf, const QString &html = {})
{
    auto *mime = new QMimeData;
    if (!text.isNull())
        mime->setText(text);
    if (!rtf.isNull())
        mime->setData(QStringLiteral("text/rtf"), rtf);
    if (!html.isNull())
        mime->setHtml(html);
    // The clipboard takes ownership of the data object, so it is neither deleted nor used after
    // this.
    QGuiApplication::clipboard()->setMimeData(mime);
}

// The RTF comes from the program's own writer, so the paste tests depend on writer and reader
// agreeing.
QByteArray rtfOf(const QString &text, TColor color)
{
    RtfDocument doc;
    doc.runs = {RtfRun {text, color}};
    return writeRtf(doc);
}

void caretToEnd(RichLog &log)
{
    // textCursor() hands out a copy. Moving it leaves the widget's caret where it was until
    // setTextCursor puts the copy back.
    QTextCursor c = log.textCursor();
    c.movePosition(QTextCursor::End);
    log.setTextCursor(c);
}

} // namespace

class tst_RichLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void plainText_data();
    void plainText();
    void clearResets();
    void updateBracketIsCounted();
    void ruleDrawnWithOwnPen_data();
    void ruleDrawnWithOwnPen();
    void copySelection();
    void userEditsKeptUntilRewrite();
    void pasteBeforeAndAfterRtfCopy();
    void unreadablePaste();
    void copyLogRtf();
    void copyLogPlain();
    void runsTakeTheLogsFont_data();
    void runsTakeTheLogsFont();
};

void tst_RichLog::initTestCase()
{
    registerFonts();
}

// Runs before each test and each data row. The C locale undoes the French one that copyLogRtf
// sets, and the cleared clipboard keeps one test's copy from satisfying the checks of the next.
void tst_RichLog::init()
{
    QLocale::setDefault(QLocale::c());
    QGuiApplication::clipboard()->clear();
}

void tst_RichLog::plainText_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QStringList {} << "";
    QTest::newRow("runs join") << QStringList {"ab", "cd"} << "abcd";
    QTest::newRow("break") << QStringList {"ab", "|", "cd"} << "ab\r\ncd";
    QTest::newRow("final break") << QStringList {"ab", "|"} << "ab\r\n";
    // A break and a rule each add exactly one line end. Here the break closes "ab" and the rule
    // fills a line without text, giving two; in the next row the rule alone separates "ab" from
    // "cd", giving one.
    QTest::newRow("break then rule") << QStringList {"ab", "|", "-", "cd"} << "ab\r\n\r\ncd";
    QTest::newRow("rule ends a line") << QStringList {"ab", "-", "cd"} << "ab\r\ncd";
    QTest::newRow("rule first") << QStringList {"-", "cd"} << "\r\ncd";
    QTest::newRow("two rules") << QStringList {"-", "-"} << "\r\n\r\n";
    // The three styles of line end inside a run come out alike as \r\n, and a \r\n pair counts
    // once: this run has three line ends, not four.
    QTest::newRow("line ends in a run") << QStringList {"a\r\nb\rc\nd"} << "a\r\nb\r\nc\r\nd";
}

void tst_RichLog::plainText()
{
    QFETCH(QStringList, ops);
    QFETCH(QString, expected);
    RichLog log;
    build(log, ops);
    QCOMPARE(log.plainText(), expected);
    // RTF gives the same text, one paragraph end per line end.
    const std::optional<RtfDocument> back = readRtf(writeRtf(log.richContent()));
    // Must come before the dereference below, as readRtf returns an empty optional for input it
    // cannot read.
    QVERIFY(back);
    QCOMPARE(back->plainText(),
             QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void tst_RichLog::clearResets()
{
    // Selection, caret, bold type and centred alignment are all moved off their defaults first, so
    // that each check after clearContent fails if that one piece of state survives.
    RichLog log;
    build(log, {"abc", "|", "-", "def"});
    QTextCursor c = log.textCursor();
    c.setPosition(1);
    c.setPosition(6, QTextCursor::KeepAnchor);
    log.setTextCursor(c);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    log.mergeCurrentCharFormat(bold);
    log.setAlignment(Qt::AlignCenter);

    log.clearContent();
    QCOMPARE(log.plainText(), QString());
    QCOMPARE(log.document()->blockCount(), 1);
    QVERIFY(!log.textCursor().hasSelection());
    QCOMPARE(log.textCursor().position(), 0);
    QCOMPARE(log.currentCharFormat().fontWeight(), int(QFont::Normal));
    QCOMPARE(log.alignment(), Qt::AlignLeft);

    // Clean state in the empty log is not enough: the next run must not inherit the bold either.
    // The format is read from the first fragment of the first block, which is where this run
    // lands.
    log.appendRun(QStringLiteral("x"), clRed);
    const QTextCharFormat f = log.document()->begin().begin().fragment().charFormat();
    QCOMPARE(f.fontWeight(), int(QFont::Normal));
    QCOMPARE(f.foreground().color(), QColor(Qt::red));
}

// Brackets nest by count. Two begins and one end leave the log still updating, with no change
// signal sent and the viewport's painting off; the second end releases both, and four edits arrive
// as a single contentsChanged.
void tst_RichLog::updateBracketIsCounted()
{
    RichLog log;
    log.show();
    QSignalSpy changes(log.document(), &QTextDocument::contentsChanged);
    log.beginUpdate();
    log.beginUpdate();
    log.clearContent();
    log.appendRun(QStringLiteral("a"));
    log.endUpdate();
    QVERIFY(log.isUpdating());
    log.appendRule(clRed, 2, Qt::DashLine);
    log.appendRun(QStringLiteral("b"));
    QCOMPARE(changes.count(), 0);
    QVERIFY(!log.viewport()->updatesEnabled());
    log.endUpdate();
    QCOMPARE(changes.count(), 1);
    QVERIFY(log.viewport()->updatesEnabled());
    QCOMPARE(log.plainText(), QStringLiteral("a\r\nb"));
    // An unmatched end does nothing.
    log.endUpdate();
    QVERIFY(!log.isUpdating());
    // What the user types is undoable; the rewrite before it is not.
    QVERIFY(!log.document()->isUndoAvailable());
    // The typed "z" must be the one step undo takes back. If the rewrite were on the undo stack,
    // the user could undo into a half-written log.
    caretToEnd(log);
    QTest::keyClicks(&log, QStringLiteral("z"));
    QVERIFY(log.document()->isUndoAvailable());
    log.undo();
    QCOMPARE(log.plainText(), QStringLiteral("a\r\nb"));
}

void tst_RichLog::ruleDrawnWithOwnPen_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<Qt::PenStyle>("style");

    QTest::newRow("1 px solid") << 1 << Qt::SolidLine;
    QTest::newRow("3 px solid") << 3 << Qt::SolidLine;
    QTest::newRow("1 px dashed") << 1 << Qt::DashLine;
    QTest::newRow("2 px dotted") << 2 << Qt::DotLine;
}

// Finds the rule by counting pure red pixels in each row of the picture. The text is silver on
// black, so it adds none, and a rule drawn in the palette's dark color would show as blue and
// leave the count at zero.
void tst_RichLog::ruleDrawnWithOwnPen()
{
    QFETCH(int, penWidth);
    QFETCH(Qt::PenStyle, style);
    const QColor ruleColor(255, 0, 0);

    RichLog log;
    QPalette p = log.palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Dark, Qt::blue); // what Qt's own rule would borrow
    log.setPalette(p);
    log.resize(300, 80);
    // A full write and a clear come first, so the rule under test is drawn by a log that has
    // already been used and emptied.
    writeLog(log, startLevels()); // the handler survives a clear
    log.clearContent();
    build(log, {"text", "|"});
    log.appendRule(clRed, penWidth, style);
    log.appendRun(QStringLiteral("after"), clSilver);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    const QImage img = log.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The document's text width includes the margin on both sides, while the rule spans only the
    // space between them.
    const int textWidth = int(log.document()->textWidth() - 2 * log.document()->documentMargin());

    int rows = 0;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += QColor(img.pixel(x, y)) == ruleColor ? 1 : 0;
        // Rows without red are skipped, so rows ends up as the height of the rule and has to equal
        // the pen width: 3 for the 3 px pen.
        if (n == 0)
            continue;
        ++rows;
        // For a text width of 290, a solid row needs at least 289 red pixels and a broken one from
        // 73 to 216. The upper bound rejects a pen style that was ignored, the lower one a line
        // that is nearly absent.
        if (style == Qt::SolidLine)
            QVERIFY2(n >= textWidth - 1, qPrintable(QString::number(n)));
        else
            QVERIFY2(n > textWidth / 4 && n < textWidth * 3 / 4, qPrintable(QString::number(n)));
    }
    QCOMPARE(rows, penWidth);
    QCOMPARE(log.plainText(), QStringLiteral("text\r\n\r\nafter"));
}

void tst_RichLog::copySelection()
{
    RichLog log;
    log.appendRun(QStringLiteral("abc"), clRed);
    log.appendLineBreak();
    log.appendRun(QStringLiteral("def"), clLime);
    QCOMPARE(log.clipboardFormats(),
             RichLog::ClipFormat::PlainText | RichLog::ClipFormat::Rtf | RichLog::ClipFormat::Html);

    // RTF alone: both RTF types, no text form, no trailing NUL.
    log.selectAll();
    log.copySelectionAsRtf();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->formats(), QStringList({"text/rtf", "application/rtf"}));
    QVERIFY(!mime->hasText());
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    QCOMPARE(mime->data(QStringLiteral("application/rtf")), rtf);
    QVERIFY(rtf.endsWith('}'));
    QCOMPARE(readRtf(rtf)->runs, log.richContent().runs);

    // Part of the log, across the line end.
    QTextCursor c = log.textCursor();
    // Positions count characters, with the line end as one: "abc" takes 0 to 3, the break 3 to 4
    // and "def" 4 to 7. From 1 to 6 is thus "bc", the break and "de".
    c.setPosition(1);
    c.setPosition(6, QTextCursor::KeepAnchor);
    log.setTextCursor(c);
    log.copySelectionAsTextAndRtf();
    // Fetched again because the second copy put a new data object on the clipboard; the earlier
    // pointer must not be used any more.
    mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->text(), QStringLiteral("bc\r\nde"));
    // In the runs a line end is a bare \n and belongs to the run before it, hence "bc\n" in red,
    // while the text form of the same selection has \r\n.
    const QList<RtfRun> expected {{QStringLiteral("bc\n"), clRed}, {QStringLiteral("de"), clLime}};
    QCOMPARE(readRtf(mime->data(QStringLiteral("text/rtf")))->runs, expected);
    log.removeSelection();
    QVERIFY(!log.textCursor().hasSelection());
    // Dropping the selection leaves the caret at its moving end, 6, not at the anchor, 1.
    QCOMPARE(log.textCursor().position(), 6);
}

void tst_RichLog::userEditsKeptUntilRewrite()
{
    QWidget owner;
    RichLog log(&owner);
    writeLog(log, startLevels());
    caretToEnd(log);
    // Typing "Hello" and one backspace leaves "Hell", so the edits cover insertion and deletion at
    // the end as well as a deletion at the very start.
    QTest::keyClicks(&log, QStringLiteral("Hello"));
    QTest::keyClick(&log, Qt::Key_Backspace);
    // Delete the title's first blank.
    QTest::keyClick(&log, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&log, Qt::Key_Delete);
    const QString edited = log.plainText();
    QVERIFY(edited.startsWith(QStringLiteral("-----  All")));
    QVERIFY(edited.endsWith(QStringLiteral("ref.)\r\nHell")));

    // Both copies must carry the edited text and leave the log as it is. A copy made from the
    // level values instead of the document would lose "Hell".
    wtd::copyLogPlain(log, &owner);
    QCOMPARE(QGuiApplication::clipboard()->text(), edited);
    wtd::copyLogRtf(log);
    const std::optional<RtfDocument> rtf =
        readRtf(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")));
    QVERIFY(rtf);
    QVERIFY(rtf->plainText().endsWith(QStringLiteral("ref.)\nHell")));
    QCOMPARE(log.plainText(), edited);

    // The same values are written again, so what disappears is exactly the user's edits, and the
    // deleted leading blank is back.
    writeLog(log, startLevels());
    QVERIFY(!log.plainText().contains(QStringLiteral("Hell")));
    QVERIFY(log.plainText().startsWith(QStringLiteral(" -----")));
}

void tst_RichLog::pasteBeforeAndAfterRtfCopy()
{
    RichLog log;
    writeLog(log, startLevels());
    caretToEnd(log);

    // Before the first RTF copy every format is taken (HTML as its plain text, which takes the
    // caret's color as any plain text does, so it comes before the red run here).
    putOnClipboard(QStringLiteral("plain1"), {});
    log.paste();
    putOnClipboard({}, {}, QStringLiteral("<b>html1</b>"));
    log.paste();
    putOnClipboard({}, rtfOf(QStringLiteral("rich1"), clRed));
    log.paste();
    QVERIFY(log.plainText().endsWith(QStringLiteral("ref.)\r\nplain1html1rich1")));
    QVERIFY(log.richContent().runs.contains(RtfRun {QStringLiteral("rich1"), clRed}));

    // This copy also changes the log: from here on it accepts RTF alone. The earlier pastes
    // therefore have to come first, and those below meet the narrowed set.
    wtd::copyLogRtf(log);
    QCOMPARE(log.clipboardFormats(), RichLog::ClipFormats(RichLog::ClipFormat::Rtf));
    QVERIFY(!log.textCursor().hasSelection());
    // Puts the caret at the end again, so that whatever a paste lets in is appended and can be
    // compared with the text before it.
    caretToEnd(log);
    const QString before = log.plainText();

    putOnClipboard(QStringLiteral("plain2"), {});
    log.paste();
    putOnClipboard({}, {}, QStringLiteral("<b>html2</b>"));
    log.paste();
    QCOMPARE(log.plainText(), before);

    // Rich text still comes in, also when a text form is offered beside it.
    putOnClipboard(QStringLiteral("plain3"), rtfOf(QStringLiteral("two\nlines"), clLime));
    log.paste();
    QCOMPARE(log.plainText(), before + QStringLiteral("two\r\nlines"));
    QVERIFY(log.richContent().runs.endsWith(RtfRun {QStringLiteral("two\nlines"), clLime}));
}

void tst_RichLog::unreadablePaste()
{
    RichLog log;
    log.appendRun(QStringLiteral("log"), clSilver);
    caretToEnd(log);
    // A header followed by 100,000 groups that are opened and never closed. The reader has to give
    // up on such nesting and report failure rather than return part of it.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "x";

    // RTF that cannot be read gives way to the text form while text is accepted...
    putOnClipboard(QStringLiteral("text"), deep);
    log.paste();
    QCOMPARE(log.plainText(), QStringLiteral("logtext"));
    // No text form is offered here, so there is nothing to fall back on and the log stays as it
    // was.
    putOnClipboard({}, QByteArray("not rtf at all"));
    log.paste();
    QCOMPARE(log.plainText(), QStringLiteral("logtext"));

    // ...and inserts nothing once RTF alone is accepted.
    log.setClipboardFormats(RichLog::ClipFormat::Rtf);
    putOnClipboard(QStringLiteral("text"), deep);
    log.paste();
    QCOMPARE(log.plainText(), QStringLiteral("logtext"));
}

void tst_RichLog::copyLogRtf()
{
    // French writes a decimal comma, which is why the runs below read "10,0 W" and " 6,0 dB". It
    // must be set before writeLog, where the numbers become text.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    RichLog log;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    log.setFont(font);
    log.setBackgroundColor(clBlack); // as the main window's log
    writeLog(log, startLevels());
    wtd::copyLogRtf(log);

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->formats(), QStringList({"text/rtf", "application/rtf"}));
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}}"));
    // The log's colors stay on its black: black joins the color table (after orange, silver, lime
    // and yellow) and shades every character.
    QVERIFY(rtf.contains("\\red0\\green0\\blue0;}"));
    // RTF sizes are in half points, so 16 means 8 pt, for a font of 11 px (8.25 pt at 96 dpi).
    // Black has index 5 because four colors precede it, and the first run uses color 1.
    QVERIFY2(rtf.contains("\\fs16\\chshdng0\\chcbpat5\\highlight5\\cf1 "),
             rtf.left(400).constData());
    const std::optional<RtfDocument> back = readRtf(rtf);
    QVERIFY(back);
    QCOMPARE(back->runs, log.richContent().runs);
    QCOMPARE(back->plainText().count(u'\n'), 6);
    QVERIFY(back->runs.contains(RtfRun {QStringLiteral("10,0 W"), clLime}));
    QVERIFY(back->runs.contains(RtfRun {QStringLiteral(" 6,0 dB"), clYellow}));
    QVERIFY(!log.textCursor().hasSelection());
}

void tst_RichLog::copyLogPlain()
{
    QWidget owner;
    // Made as a child of owner, which deletes it. The search below then finds exactly this one
    // log, and a helper editor left behind would make it two.
    auto *log = new RichLog(&owner);
    writeLog(*log, startLevels());
    wtd::copyLogPlain(*log, &owner);

    // The helper editor is gone; the log keeps its paste formats.
    QCOMPARE(owner.findChildren<RichLog *>().size(), qsizetype(1));
    // Unlike the RTF copy, the plain copy must not narrow the accepted formats.
    QCOMPARE(log->clipboardFormats(),
             RichLog::ClipFormats(RichLog::ClipFormat::PlainText | RichLog::ClipFormat::Rtf
                                  | RichLog::ClipFormat::Html));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString text = mime->text();
    QCOMPARE(text, log->plainText());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Six line ends split the text into seven parts. The last is empty because the log ends with a
    // line end.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines[1].isEmpty());
    QVERIFY(lines[6].isEmpty());

    // Black on the page's own white, with no shading.
    QVERIFY(!mime->data(QStringLiteral("text/rtf")).contains("\\chcbpat"));
    const std::optional<RtfDocument> rtf = readRtf(mime->data(QStringLiteral("text/rtf")));
    QVERIFY(rtf);
    // The log's several colors collapse into one black run holding the whole text, line ends
    // included.
    QCOMPARE(rtf->runs.size(), qsizetype(1));
    QCOMPARE(rtf->runs[0].color, std::optional<TColor>(clBlack));
    QCOMPARE(rtf->runs[0].text,
             QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The family and size rows each differ from the test's first font, Tahoma at 11 px, in one
// property, so a kept format that ignores just that property is caught.
void tst_RichLog::runsTakeTheLogsFont_data()
{
    QTest::addColumn<QFont>("font");
    QFont family(QStringLiteral("Courier New"));
    family.setPixelSize(11);
    QFont size(QStringLiteral("Tahoma"));
    size.setPixelSize(15);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(11);
    bold.setBold(true); // a run is regular whatever the log's font
    QTest::newRow("family") << family;
    QTest::newRow("size") << size;
    QTest::newRow("bold") << bold;
}

// A run written after a new font has the format of one written by a log that had that font from
// the start: the format kept from the last run follows the font.
void tst_RichLog::runsTakeTheLogsFont()
{
    QFETCH(QFont, font);
    QFont first(QStringLiteral("Tahoma"));
    first.setPixelSize(11);
    RichLog changed;
    changed.setFont(first);
    changed.appendRun(QStringLiteral("10 W"), clLime);
    changed.setFont(font);
    changed.appendRun(QStringLiteral("6 dB"), clYellow);
    RichLog fresh;
    fresh.setFont(font);
    fresh.appendRun(QStringLiteral("10 W"), clLime);
    fresh.appendRun(QStringLiteral("6 dB"), clYellow);
    // Works on a cursor of its own over the document, so the log's caret and selection are not
    // touched.
    const auto formatAt = [](const RichLog &log, int position) {
        QTextCursor c(log.document());
        c.setPosition(position);
        return c.charFormat();
    };
    // A cursor's format is that of the character before it. Position 7 follows the "d" of "6 dB",
    // well inside the second run, the one written after the font changed.
    const int inLast = QStringLiteral("10 W6 d").size();
    QCOMPARE(formatAt(changed, inLast), formatAt(fresh, inLast));
    // Equal formats alone would also pass if both logs ignored the font, so the size is checked
    // against the font itself.
    QCOMPARE(formatAt(changed, inLast).font().pixelSize(), font.pixelSize());
}

QTEST_MAIN(tst_RichLog)
#include "tst_richlog.moc"
