// One paste into the shown log at the paste limits: the insertion, the layout of the whole document
// and one repaint, for the costliest shapes the limits still accept (and a few they refuse).
#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "core/PasteContent.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"

#include "benchutil.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <time.h>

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

// `count` runs of equal length in alternating colors, `chars` characters in all; every run ends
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

// The CPU time of this thread: on a machine shared with other work, what the paste itself costs.
double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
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
    wtd::bench::showAsTheWindowsLog(log);
    const LevelValues levels = computeLevels(10, 90, 2);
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

    QString mixed; // a letter of each of seven scripts, an emoji and a mark
    const QString jamo = QString(kMaxCluster, u'\u1100') + u' ';
    QString joined; // ten people joined into one emoji, as long as a cluster may be
    for (int i = 0; i < 10; ++i)
        joined += (i ? QStringLiteral("\u200d") : QString()) + QStringLiteral("\U0001F468");
    joined += u' ';
    // As many changes of direction as a paste may have, evenly spread.
    const QString bidi = cycled(QString(chars / kMaxDirectionChanges, u'\u05d0')
                                    + QString(chars / kMaxDirectionChanges, u'a'),
                                chars);
    // Fills the log, behind the caret, to its limits with one paragraph of `piece` in alternating
    // colors, as many runs as it may hold.
    auto fill = [&](QStringView piece) {
        return [&, piece](BenchLog &l) {
            qsizetype runs = 0;
            for (QTextBlock b = l.document()->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    ++runs;
            const qsizetype runsLeft = kMaxLogRuns - runs - 1;
            const QString all = cycled(piece, room - 1);
            const qsizetype each = std::max<qsizetype>(1, all.size() / runsLeft + 1);
            for (qsizetype at = 0, i = 0; at < all.size(); at += each, ++i)
                l.appendRun(all.mid(at, each), i % 2 ? clRed : clLime);
            QTextCursor c(l.document());
            c.movePosition(QTextCursor::End);
            l.setTextCursor(c);
        };
    };

    const std::vector<Shape> shapes = {
        {"text, one line of words", [&] { return textMime(words(chars)); }, {}},
        {"text, one word", [&] { return textMime(QString(chars, u'w')); }, {}},
        {"text, most lines", [&] { return textMime(lines); }, {}},
        {"text, mixed scripts",
         [&] { return textMime(cycled(u"\u4e2d\u0915\u0e01\U0001F600\u0301 a\u0430", chars)); },
         {}},
        {"text, 30 marks a letter",
         [&] { return textMime(cycled(u'a' + QString(30, u'\u0301'), chars)); },
         {}},
        {"text, longest jamo clusters", [&] { return textMime(cycled(jamo, chars)); }, {}},
        {"text, longest joined emoji", [&] { return textMime(cycled(joined, chars)); }, {}},
        {"refused: virama chain", [&] { return textMime(cycled(u"\u0915\u094d", chars)); }, {}},
        {"text, most direction changes", [&] { return textMime(bidi); }, {}},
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
        {"full log of mixed scripts, 1 char", [&] { return textMime(QStringLiteral("x")); },
         fill(u"\u4e2d\u0915\u0e01\U0001F600\u0301 a\u0430")},
        {"full log of words, 1 char", [&] { return textMime(QStringLiteral("x")); },
         fill(u"lorem ipsum dolor sit amet ")},
        {"refused: text over the limit",
         [&] { return textMime(words(kMaxPasteCharacters + 1)); },
         {}},
        {"refused: 20000 stacked marks",
         [&] { return textMime(u'a' + QString(2 * kMaxPasteCharacters, u'\u0301')); },
         {}},
        {"refused: 9999 stacked marks",
         [&] { return textMime(u'a' + QString(kMaxPasteCharacters - 1, u'\u0301')); },
         {}},
    };

    std::printf("limits: %lld characters, %lld line ends, %lld colour runs per paste; the log "
                "after it %lld characters, %lld paragraphs, %lld runs\n",
                (long long)kMaxPasteCharacters, (long long)kMaxPasteParagraphs,
                (long long)kMaxPasteRuns, (long long)kMaxLogCharacters,
                (long long)kMaxLogParagraphs, (long long)kMaxLogRuns);
    for (const Shape &shape : shapes) {
        std::vector<double> t, cpu;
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
            const double cpuA = threadCpuMs();
            const auto a = std::chrono::steady_clock::now();
            log.insertFromMimeData(mime.get());
            log.document()->documentLayout()->documentSize(); // the whole layout
            log.viewport()->repaint();
            QApplication::processEvents();
            const auto b = std::chrono::steady_clock::now();
            t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
            cpu.push_back(threadCpuMs() - cpuA);
            added = log.document()->characterCount() - before;
        }
        std::sort(t.begin(), t.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(
            "%-36s inserted %6lld  median %7.2f ms (CPU %7.2f)  max %7.2f ms  goal <= 100 ms"
            "  %s\n",
            shape.name, (long long)added, t[t.size() / 2], cpu[cpu.size() / 2], t.back(),
            t[t.size() / 2] <= 100 ? "met" : "MISSED");
    }
    return 0;
}
