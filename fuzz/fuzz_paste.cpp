// The log's whole paste path: clipboard data in the formats another program may offer, pasted into
// the log as the main window sets it up, then laid out and painted. A slow paste is a finding too
// (scripts/fuzz.sh runs this target with -timeout=2).
//
// Input: one byte of switches, then the formats' data in the order RTF, plain text, HTML, PNG,
// separated by the bytes FF FE (never in UTF-8 text); text and HTML are read as UTF-8.
//   bit 0..3  offer RTF, plain text, HTML, PNG
//   bit 4     RTF alone is accepted, as after the first RTF copy
//   bit 5     the whole log is selected, so the paste replaces it
//   bit 6     the caret is at the start instead of the end
#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "core/PasteContent.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace wtd;

namespace {

class FuzzLog : public RichLog
{
public:
    using RichLog::canInsertFromMimeData;
    using RichLog::insertFromMimeData;
};

FuzzLog *g_log = nullptr;
LevelValues g_levels;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Pasted HTML must never bring its structure: no frame, table, list or image.
bool onlyTextAndRules(const QTextDocument *doc)
{
    if (!doc->rootFrame()->childFrames().isEmpty())
        return false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            return false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts");
    static int argc = 1;
    static char name[] = "fuzz_paste";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    wtd::registerFonts();

    // The log as the main window sets it up.
    g_log = new FuzzLog;
    g_log->resize(785, 89);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    g_log->setFont(font);
    g_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g_log->show();
    QApplication::processEvents();
    g_levels = wtd::computeLevels(10, 90, 2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t switches = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QList<QByteArray> parts = rest.split('\xff');
    // split() cuts at FF alone; glue back the parts whose cut was not followed by FE.
    QList<QByteArray> fields {QByteArray()};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0 && parts[i].startsWith('\xfe'))
            fields.append(parts[i].mid(1));
        else
            fields.last() += (i > 0 ? QByteArray("\xff") : QByteArray()) + parts[i];
    }
    auto field = [&](int i) { return i < fields.size() ? fields[i] : QByteArray(); };

    wtd::writeLog(*g_log, g_levels);
    g_log->setClipboardFormats(switches & 0x10 ? RichLog::ClipFormats(RichLog::ClipFormat::Rtf)
                                               : RichLog::ClipFormat::PlainText
                                       | RichLog::ClipFormat::Rtf | RichLog::ClipFormat::Html);
    QTextCursor c(g_log->document());
    if (switches & 0x20)
        c.select(QTextCursor::Document);
    else if (!(switches & 0x40))
        c.movePosition(QTextCursor::End);
    g_log->setTextCursor(c);
    const QString before = g_log->plainText();

    QMimeData mime;
    if (switches & 0x01)
        mime.setData(QStringLiteral("text/rtf"), field(0));
    if (switches & 0x02)
        mime.setText(QString::fromUtf8(field(1)));
    if (switches & 0x04)
        mime.setHtml(QString::fromUtf8(field(2)));
    if (switches & 0x08)
        mime.setData(QStringLiteral("image/png"), field(3));

    if (g_log->canInsertFromMimeData(&mime))
        g_log->insertFromMimeData(&mime);
    g_log->document()->documentLayout()->documentSize(); // the whole layout
    g_log->viewport()->repaint();

    const QTextDocument *doc = g_log->document();
    check(doc->characterCount() - 1 <= wtd::kMaxLogCharacters);
    check(doc->blockCount() <= wtd::kMaxLogParagraphs);
    check(onlyTextAndRules(doc));
    const QString after = g_log->plainText();
    if (!(switches & 0x0F))
        check(after == before);
    if (!(switches & 0x60)) // pasted at the end: what was there stays
        check(after.startsWith(before));
    return 0;
}
