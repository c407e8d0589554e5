// One paste into the shown log at the paste limits: the insertion, the layout of the whole document
// and one repaint, for the costliest shapes the limits still accept (and a few they refuse).
#include "Fonts.h"
#include "Levels.h"
#include "LogContent.h"
#include "PasteContent.h"
#include "RichLog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace wtd;

namespace {

class BenchLog : public RichLog
{
public:
    using RichLog::insertFromMimeData;
};

struct Shape
{
    const char *name;
    std::function<QMimeData *()> mime;
    std::function<void(BenchLog &)> prepare; // after the rewrite, before the paste; may be empty
};

QMimeData *textMime(const QString &text)
{
    auto *m = new QMimeData;
    m->setText(text);
    return m;
}

QMimeData *rtfMime(const QByteArray &rtf)
{
    auto *m = new QMimeData;
    m->setData(QStringLiteral("text/rtf"), rtf);
    return m;
}

// `count` runs of equal length in alternating colours, `chars` characters in all; every run ends
// its paragraph when `paragraphs` is set.
QByteArray alternatingRtf(qsizetype count, qsizetype chars, bool paragraphs)
{
    RtfDocument doc;
    const qsizetype each = chars / count - (paragraphs ? 1 : 0);
    for (qsizetype i = 0; i < count; ++i) {
        QString t(each, QChar(u'a' + char16_t(i % 26)));
        if (paragraphs)
            t += u'\n';
        doc.runs.append({t, i % 2 ? clRed : clLime});
    }
    return writeRtf(doc);
}

QString cycled(QStringView pieces, qsizetype chars)
{
    QString s;
    s.reserve(chars);
    while (s.size() + pieces.size() <= chars)
        s += pieces;
    while (s.size() < chars)
        s += u'x';
    return s;
}

QString words(qsizetype chars)
{
    return cycled(u"lorem ipsum dolor sit amet ", chars);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFonts();
    int runs = 15;
    if (const char *env = std::getenv("WTD_BENCH_RUNS"); env && std::atoi(env) > 0)
        runs = std::atoi(env);

    // The log as the main window sets it up.
    BenchLog log;
    log.resize(785, 89);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    log.setFont(font);
    log.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log.show();
    QApplication::processEvents();
    LevelValues levels;
    computeLevels(levels, 10, 90, 2);
    writeLog(log, levels);
    // What the paste may add to the log as it stands.
    const qsizetype room = kMaxLogCharacters - (log.document()->characterCount() - 1);
    const qsizetype chars = std::min(kMaxPasteCharacters, room);

    QString lines;
    for (qsizetype i = 0; i < kMaxPasteParagraphs; ++i)
        lines += QString(chars / kMaxPasteParagraphs - 1, u'a') + u'\n';

    QString html = QStringLiteral("<p>");
    while (html.size() < kMaxPasteHtml - 40)
        html += QStringLiteral("<table><tr><td><img src=\"x.png\"><b>&amp;</b></td></tr></table>");

    QByteArray bigRtf = "{\\rtf1{\\pict\\pngblip ";
    bigRtf += QByteArray(kMaxPasteRtfBytes - 64, 'a');
    bigRtf += "}text}";

    const std::vector<Shape> shapes = {
        {"text, one line of words", [&] { return textMime(words(chars)); }, {}},
        {"text, one word", [&] { return textMime(QString(chars, u'w')); }, {}},
        {"text, most lines", [&] { return textMime(lines); }, {}},
        {"text, mixed scripts",
         [&] {
             return textMime(cycled(u"a\u0627\u05d0\u4e2d\u0915\u0e01\U0001F600 \u0301", chars));
         },
         {}},
        {"text, stacked marks", [&] { return textMime(u'a' + QString(chars - 1, u'\u0301')); }, {}},
        {"text, bidi controls",
         [&] { return textMime(cycled(u"\u202b\u05d0a\u202a", chars)); },
         {}},
        {"rtf, most runs in one line",
         [&] { return rtfMime(alternatingRtf(kMaxPasteRuns, chars, false)); },
         {}},
        {"rtf, most runs and lines",
         [&] { return rtfMime(alternatingRtf(kMaxPasteRuns, chars, true)); },
         {}},
        {"rtf, largest read (refused as RTF)", [&] { return rtfMime(bigRtf); }, {}},
        {"html, largest converted",
         [&] {
             auto *m = new QMimeData;
             m->setHtml(html);
             return m;
         },
         {}},
        {"text into a full one-line log", [&] { return textMime(QStringLiteral("x")); },
         [&](BenchLog &l) {
             QTextCursor c(l.document());
             c.movePosition(QTextCursor::End);
             c.insertText(words(room - 1));
             l.setTextCursor(c);
         }},
        {"refused: text over the limit",
         [&] { return textMime(words(kMaxPasteCharacters + 1)); },
         {}},
    };

    std::printf("limits: %lld characters, %lld line ends, %lld colour runs per paste; "
                "%lld characters in the log\n",
                (long long)kMaxPasteCharacters, (long long)kMaxPasteParagraphs,
                (long long)kMaxPasteRuns, (long long)kMaxLogCharacters);
    for (const Shape &shape : shapes) {
        std::vector<double> t;
        qsizetype added = 0;
        for (int r = 0; r < runs; ++r) {
            writeLog(log, levels);
            QTextCursor c = log.textCursor();
            c.movePosition(QTextCursor::End);
            log.setTextCursor(c);
            if (shape.prepare)
                shape.prepare(log);
            QApplication::processEvents();
            const qsizetype before = log.document()->characterCount();
            const std::unique_ptr<QMimeData> mime(shape.mime());
            const auto a = std::chrono::steady_clock::now();
            log.insertFromMimeData(mime.get());
            log.document()->documentLayout()->documentSize(); // the whole layout
            log.viewport()->repaint();
            QApplication::processEvents();
            const auto b = std::chrono::steady_clock::now();
            t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
            added = log.document()->characterCount() - before;
        }
        std::sort(t.begin(), t.end());
        std::printf("%-38s inserted %6lld   median %7.2f ms   max %7.2f ms   goal <= 100 ms   %s\n",
                    shape.name, (long long)added, t[t.size() / 2], t.back(),
                    t[t.size() / 2] <= 100 ? "met" : "MISSED");
    }
    return 0;
}
