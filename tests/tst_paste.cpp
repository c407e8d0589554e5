// Pastes into the main window's log, as another program's clipboard offers them: hostile ones
// (resources to load, deep nesting, huge content, images) and ordinary ones.
#include "app/LogClipboard.h"
#include "app/frmMain.h"
#include "core/Fonts.h"
#include "core/PasteContent.h"
#include "widgets/RichLog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wtd;

namespace {

// Tells whether anything opens a file in `dir`: inotify for every open, and for the named pipe a
// writer that keeps knocking, so that a reader blocked in open() is seen and let go, not hung.
class FileWatch
{
public:
    FileWatch(const QString &dir, const QString &pipe)
        : m_pipe(QFile::encodeName(pipe))
    {
        m_inotify = inotify_init1(IN_NONBLOCK);
        if (m_inotify >= 0)
            inotify_add_watch(m_inotify, QFile::encodeName(dir).constData(), IN_OPEN | IN_ACCESS);
        m_knocker = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_pipeOpened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~FileWatch()
    {
        m_stop = true;
        m_knocker.join();
        if (m_inotify >= 0)
            ::close(m_inotify);
    }
    bool isValid() const { return m_inotify >= 0; }

    // The names opened or read since the last call.
    QStringList touched()
    {
        QStringList names;
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_inotify, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                names += e->len ? QString::fromLocal8Bit(e->name) : QStringLiteral("(dir)");
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        if (m_pipeOpened.exchange(false))
            names += QStringLiteral("pipe (a reader waited on it)");
        return names;
    }

private:
    QByteArray m_pipe;
    int m_inotify = -1;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_pipeOpened = false;
    std::thread m_knocker;
};

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

QByteArray pngBytes()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// What the log holds besides runs and our rules: tables, lists, images, frames of pasted HTML.
QString foreignStructure(const QTextDocument *doc)
{
    if (!doc->rootFrame()->childFrames().isEmpty())
        return QStringLiteral("a frame or table");
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            return QStringLiteral("a list");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return QStringLiteral("an image");
        }
    }
    return {};
}

const QString kUnchanged = QStringLiteral("<unchanged>");
const QString kBounded = QStringLiteral("<bounded>");

} // namespace

class tst_Paste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void hostileClipboard_data();
    void hostileClipboard();
    void documentLoadsNothing();
    void htmlText_data();
    void htmlText();

private:
    QTemporaryDir m_dir;
    QString m_sentinel, m_pipe;
    // Watches from before the window is built until after it is gone, so that a load at any moment
    // (a layout when focus leaves, say) is seen and a blocked reader let go.
    std::unique_ptr<FileWatch> m_watch;
    std::unique_ptr<TForm1> m_form;
    RichLog *m_log = nullptr;
};

void tst_Paste::initTestCase()
{
    registerFonts();
    QVERIFY(m_dir.isValid());
    m_sentinel = m_dir.filePath(QStringLiteral("sentinel.png"));
    m_pipe = m_dir.filePath(QStringLiteral("pipe"));
    QFile f(m_sentinel);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pngBytes());
    f.close();
    QCOMPARE(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
    QFile css(m_dir.filePath(QStringLiteral("sheet.css")));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p { color: red }");
}

void tst_Paste::init()
{
    QLocale::setDefault(QLocale::c());
    m_watch = std::make_unique<FileWatch>(m_dir.path(), m_pipe);
    QVERIFY(m_watch->isValid());
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_log = m_form->findChild<RichLog *>(QStringLiteral("reLog"));
    QVERIFY(m_log);
    m_log->setFocus();
    QTextCursor c = m_log->textCursor();
    c.movePosition(QTextCursor::End);
    m_log->setTextCursor(c);
}

void tst_Paste::cleanup()
{
    m_form.reset();
    QGuiApplication::clipboard()->clear();
    const QStringList touched = m_watch->touched();
    m_watch.reset();
    QVERIFY2(touched.isEmpty(), qPrintable(touched.join(u", ")));
}

void tst_Paste::hostileClipboard_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QList<QByteArray>>("data");
    QTest::addColumn<bool>("rtfOnly");  // after the first RTF copy
    QTest::addColumn<QString>("added"); // what the log's text gains, or kUnchanged / kBounded

    const QString html = QStringLiteral("text/html"), text = QStringLiteral("text/plain"),
                  rtf = QStringLiteral("text/rtf");
    const QByteArray dir = QFile::encodeName(m_dir.path());
    const QByteArray image = "<img src=\"file://" + dir + "/sentinel.png\">";
    const QByteArray rtfHead = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255"
                               "\\blue0;}";

    QTest::newRow("file image") << QStringList {html} << QList<QByteArray> {image + "after"}
                                << false << "after";
    QTest::newRow("file image, relative")
        << QStringList {html}
        << QList<QByteArray> {"<base href=\"file://" + dir + "/\"><img src=\"sentinel.png\">"}
        << false << kUnchanged;
    QTest::newRow("pipe image") << QStringList {html}
                                << QList<QByteArray> {"<img src=\"file://" + dir + "/pipe\">x"}
                                << false << "x";
    QTest::newRow("pipe as background") << QStringList {html}
                                        << QList<QByteArray> {"<table background=\"file://" + dir
                                                              + "/pipe\"><tr><td>y</td></tr>"
                                                                "</table>"}
                                        << false << "y";
    QTest::newRow("style sheet link")
        << QStringList {html}
        << QList<QByteArray> {"<link rel=\"stylesheet\" href=\"file://" + dir
                              + "/sheet.css\"><p>z</p>"}
        << false << "z";
    QTest::newRow("image beside text")
        << QStringList {html, text} << QList<QByteArray> {image, "plain"} << false << "plain";
    QTest::newRow("deep tables 22") << QStringList {html}
                                    << QList<QByteArray> {repeated("<table><tr><td>", 22) + "cell"
                                                          + repeated("</td></tr></table>", 22)}
                                    << false << kBounded;
    QTest::newRow("deep tables 3000")
        << QStringList {html} << QList<QByteArray> {repeated("<table><tr><td>", 3000) + "cell"}
        << false << kBounded;
    QTest::newRow("deep lists 3000")
        << QStringList {html} << QList<QByteArray> {repeated("<ul><li>", 3000) + "item"} << false
        << kBounded;
    QTest::newRow("huge rtf, 400000 paragraphs")
        << QStringList {rtf} << QList<QByteArray> {"{\\rtf1 " + repeated("x\\par ", 400000) + "}"}
        << false << kUnchanged;
    QTest::newRow("huge rtf, 800000 paragraphs")
        << QStringList {rtf, text}
        << QList<QByteArray> {"{\\rtf1 " + repeated("x\\par ", 800000) + "}", "x\n"} << false
        << "x\r\n"; // too large to read: the text form comes in
    QTest::newRow("many colour runs")
        << QStringList {rtf}
        << QList<QByteArray> {rtfHead + repeated("\\cf1 a\\cf2 b", 80000) + "}"} << false
        << kUnchanged;
    QTest::newRow("huge text, 800000 lines")
        << QStringList {text} << QList<QByteArray> {repeated("x\n", 800000)} << false << kUnchanged;
    QTest::newRow("one 10 MB line")
        << QStringList {text} << QList<QByteArray> {QByteArray(10 * 1024 * 1024, 'x')} << false
        << kUnchanged;
    QTest::newRow("huge html") << QStringList {html}
                               << QList<QByteArray> {repeated("<b>x</b>", 200000)} << false
                               << kUnchanged;
    QTest::newRow("png only") << QStringList {QStringLiteral("image/png")}
                              << QList<QByteArray> {pngBytes()} << false << kUnchanged;
    QTest::newRow("rtf only: html")
        << QStringList {html} << QList<QByteArray> {image + "after"} << true << kUnchanged;
    QTest::newRow("rtf only: huge rtf")
        << QStringList {rtf} << QList<QByteArray> {"{\\rtf1 " + repeated("x\\par ", 400000) + "}"}
        << true << kUnchanged;

    // Ordinary pastes still come in.
    QTest::newRow("editor text") << QStringList {text}
                                 << QList<QByteArray> {"first line\nsecond line\n"} << false
                                 << "first line\r\nsecond line\r\n";
    QTest::newRow("word processor rtf")
        << QStringList {rtf, text}
        << QList<QByteArray> {rtfHead + "\\pard\\plain {\\cf1 red} and {\\cf2 green}\\par}",
                              "red and green\n"}
        << false << "red and green\r\n";
    // Control characters other than tab and line ends stay out of the log and so of its copies.
    QTest::newRow("text with NUL and controls")
        << QStringList {text}
        << QList<QByteArray> {QByteArrayLiteral("a\0b\x01"
                                                "c\td\x1b[31me\x0b\x0c\x7f\x1f\r\ng\0")}
        << false << "abc\td[31me\r\ng";
    QTest::newRow("rtf with NUL and controls")
        << QStringList {rtf} << QList<QByteArray> {rtfHead + "{\\cf1 x\\'00y\\'07z\\u0?w}}"}
        << false << "xyzw";
    // DEL and the C1 controls (NEL, CSI, ...) as UTF-8; the letters around the range stay.
    QTest::newRow("text with DEL and C1 controls")
        << QStringList {text}
        << QList<QByteArray> {"a\x7f"
                              "b\xc2\x80"
                              "c\xc2\x85"
                              "d\xc2\x9b"
                              "31me\xc2\x9f"
                              "f\xc2\xa0"
                              "g~\xc2\xa1\t\r\n"}
        << false << QStringLiteral(u"abcd31mef\u00a0g~\u00a1\t\r\n");
    QTest::newRow("rtf with DEL and C1 controls")
        << QStringList {rtf}
        << QList<QByteArray> {rtfHead + "{\\cf1 x\\u127?y\\u133?z\\u155?[1m\\u159?w\\u160?v}}"}
        << false << QStringLiteral(u"xyz[1mw\u00a0v");
    QTest::newRow("html with DEL and C1 controls")
        << QStringList {html} << QList<QByteArray> {"<p>x&#127;y&#x85;z&#155;w</p>"} << false
        << "xyzw";
    QTest::newRow("file manager's URL")
        << QStringList {QStringLiteral("text/uri-list")}
        << QList<QByteArray> {"file:///tmp/levels.txt\r\n"} << false << "file:///tmp/levels.txt";
    QTest::newRow("rtf only: rtf")
        << QStringList {rtf} << QList<QByteArray> {rtfHead + "{\\cf1 red}}"} << true << "red";
    QTest::newRow("largest text") << QStringList {text} << QList<QByteArray> {QByteArray()} << false
                                  << "<largest>";
    QTest::newRow("one character more")
        << QStringList {text} << QList<QByteArray> {QByteArray()} << false << "<over the largest>";
    QTest::newRow("stacked marks")
        << QStringList {text} << QList<QByteArray> {"a" + repeated("\xcc\x81", 5000)} << false
        << kUnchanged;
    QTest::newRow("30 marks a letter")
        << QStringList {text} << QList<QByteArray> {"a" + repeated("\xcc\x81", 30)} << false
        << QString(u'a' + QString(30, u'\u0301'));
}

void tst_Paste::hostileClipboard()
{
    QFETCH(QStringList, types);
    QFETCH(QList<QByteArray>, data);
    QFETCH(bool, rtfOnly);
    QFETCH(QString, added);

    if (rtfOnly) {
        copyLogRtf(*m_log);
        QTextCursor c = m_log->textCursor();
        c.movePosition(QTextCursor::End);
        m_log->setTextCursor(c);
    }
    const QString before = m_log->plainText();
    const qsizetype room = std::min(kMaxPasteCharacters,
                                    kMaxLogCharacters - (m_log->document()->characterCount() - 1));
    if (added == u"<largest>") {
        data[0] = QByteArray(room, 'w');
        added = QString(room, u'w');
    } else if (added == u"<over the largest>") {
        data[0] = QByteArray(room + 1, 'w');
        added = kUnchanged;
    }
    auto *mime = new QMimeData;
    for (qsizetype i = 0; i < types.size(); ++i)
        mime->setData(types[i], data[i]);
    QGuiApplication::clipboard()->setMimeData(mime);

    QElapsedTimer hangGuard;
    hangGuard.start();
    QTest::keyClick(m_log, Qt::Key_V, Qt::ControlModifier);
    m_log->document()->documentLayout()->documentSize(); // the whole layout
    m_log->viewport()->repaint();
    QApplication::processEvents();
    QVERIFY2(hangGuard.elapsed() < 2000, qPrintable(QString::number(hangGuard.elapsed())));

    const QStringList touched = m_watch->touched();
    QVERIFY2(touched.isEmpty(), qPrintable(touched.join(u", ")));
    const QString after = m_log->plainText();
    QVERIFY(after.startsWith(before));
    if (added == kUnchanged)
        QCOMPARE(after, before);
    else if (added == kBounded)
        QVERIFY(after.size() - before.size() <= kMaxPasteCharacters);
    else
        QCOMPARE(after.mid(before.size()), added);
    QVERIFY(m_log->document()->characterCount() - 1 <= kMaxLogCharacters);
    const QString foreign = foreignStructure(m_log->document());
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
    if (QTest::currentDataTag() == QByteArray("word processor rtf")) {
        const QList<RtfRun> runs = m_log->richContent().runs;
        QVERIFY(runs.contains(RtfRun {QStringLiteral("red"), clRed}));
        QVERIFY(std::any_of(runs.begin(), runs.end(), [](const RtfRun &r) {
            return r.text.startsWith(QLatin1String("green")) && r.color == clLime;
        }));
    }
}

// Whatever way HTML reaches the document, it loads nothing it names.
void tst_Paste::documentLoadsNothing()
{
    const QString dir = m_dir.path();
    QTextCursor c(m_log->document());
    c.movePosition(QTextCursor::End);
    c.insertHtml(QStringLiteral("<link rel=\"stylesheet\" href=\"file://%1/sheet.css\">"
                                "<img src=\"file://%1/sentinel.png\"><img src=\"%1/sentinel.png\">"
                                "<img src=\"%1/pipe\" width=\"20\" height=\"20\">"
                                "<table background=\"%1/pipe\"><tr><td>cell</td></tr></table>"
                                "<p style=\"background-image: url(%1/pipe)\">text</p>")
                     .arg(dir));
    m_log->document()->documentLayout()->documentSize();
    m_log->viewport()->repaint();
    QVERIFY(!m_log->document()
                 ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(m_sentinel))
                 .isValid());
    QVERIFY(!m_log->document()
                 ->resource(QTextDocument::StyleSheetResource,
                            QUrl::fromLocalFile(dir + QStringLiteral("/sheet.css")))
                 .isValid());
    const QStringList touched = m_watch->touched();
    QVERIFY2(touched.isEmpty(), qPrintable(touched.join(u", ")));
}

void tst_Paste::htmlText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    QTest::newRow("bold") << "<b>html1</b>"
                          << "html1";
    QTest::newRow("paragraphs") << "<p>one</p>\n<p>two &amp; three</p>"
                                << "one\ntwo & three";
    QTest::newRow("blanks collapse") << "  a \n\t b  <br> c "
                                     << "a b\nc";
    QTest::newRow("cells") << "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>"
                           << "1\t2\t\n3";
    QTest::newRow("script and style") << "<style>p{}</style><script>x<y</script>seen"
                                      << "seen";
    QTest::newRow("comment") << "a<!-- <b>hidden</b> -->b"
                             << "ab";
    QTest::newRow("references") << "&lt;&#65;&#x42;&nbsp;&unknown;&#0;&#x1F600;"
                                << QString::fromUtf8("<AB\u00a0&unknown;\ufffd\U0001F600");
    QTest::newRow("lone angle") << "1 < 2 & 3"
                                << "1 < 2 & 3";
    QTest::newRow("cut tag") << "text<img src=\"x"
                             << "text";
    QTest::newRow("browser fragment")
        << "<meta charset='utf-8'><title>T</title><span style=\"color: red\">95</span>"
        << "95";
}

void tst_Paste::htmlText()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(htmlToPlainText(html).value_or(QStringLiteral("<none>")), text);
}

QTEST_MAIN(tst_Paste)
#include "tst_paste.moc"
