#include "widgets/RichLog.h"

#include "widgets/Clipboard.h"
#include "widgets/RichLogAccessible.h"
#include "widgets/SelectionPaste.h"

#include "core/PaintCache.h"
#include "core/PasteContent.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextObjectInterface>

#include <algorithm>

namespace wtd {

namespace {

constexpr int kRuleType = QTextFormat::UserObject + 1;
enum RuleProperty {
    RuleColor = QTextFormat::UserProperty + 1,
    RulePenWidth,
    RulePenStyle,
    RuleEndsLine, // the rule was appended to a line with text and ends that line itself
};

constexpr int kRuleSpacing = 3; // blank pixels above and below the pen

// Draws a rule with its own pen across the width of the document's text area.
class RuleObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit RuleObject(QObject *parent)
        : QObject(parent)
    {
    }

    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const qreal width =
            doc->textWidth() > 0 ? doc->textWidth() - 2 * doc->documentMargin() : doc->idealWidth();
        const int pen = std::max(1, format.intProperty(RulePenWidth));
        return QSizeF(std::max<qreal>(1, width), pen + 2 * kRuleSpacing);
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                    const QTextFormat &format) override
    {
        const int width = std::max(1, format.intProperty(RulePenWidth));
        QPen pen(format.colorProperty(RuleColor), width,
                 Qt::PenStyle(format.intProperty(RulePenStyle)), Qt::FlatCap);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(pen);
        const int y = int(rect.top()) + kRuleSpacing + width / 2;
        painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        painter->restore();
    }
};

bool isRuleBlock(const QTextBlock &b)
{
    if (b.length() < 2 || b.text().at(0) != QChar::ObjectReplacementCharacter)
        return false;
    const QTextFragment f = b.begin().fragment();
    return f.isValid() && f.charFormat().objectType() == kRuleType;
}

bool ruleEndsLine(const QTextBlock &b)
{
    return isRuleBlock(b) && b.begin().fragment().charFormat().boolProperty(RuleEndsLine);
}

QString lineBreaksAsNewlines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// RTF's \fs is in half points; the log's font is given in pixels.
int halfPointsOf(const QFont &f)
{
    if (f.pixelSize() > 0)
        return rtfHalfPointsForPixels(f.pixelSize());
    return std::max(1, qRound(f.pointSizeF() * 2));
}

// The log's document loads nothing from outside: no file, device, pipe or network address, whatever
// content names one (an image of pasted or inserted HTML, a style sheet).
class LogDocument : public QTextDocument
{
public:
    explicit LogDocument(QObject *parent)
        : QTextDocument(parent)
    {
        // Also keeps an application-wide default provider out.
        setResourceProvider([](const QUrl &) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// Stands in for Qt's image handler, which falls back to reading an image's name as a file path
// when the document gives it nothing: an image in the log takes no room and draws nothing.
class NoImage : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit NoImage(QObject *parent)
        : QObject(parent)
    {
    }
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return {}; }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override
    {
    }
};

} // namespace

RichLog::RichLog(QWidget *parent)
    : QTextEdit(parent)
{
    installRichLogAccessibility();
    setDocument(new LogDocument(this));
    document()->documentLayout()->registerHandler(kRuleType, new RuleObject(this));
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new NoImage(this));
    setDefaultTextColor(m_defaultTextColor);
    setBackgroundColor(m_backgroundColor);
    const auto touch = [this] { m_touched = true; };
    connect(document(), &QTextDocument::contentsChanged, this, touch);
    // Each changed line keeps its shaped glyphs from its layout to its paints: without this, Qt
    // shapes a line's text again on every paint. The signal comes before the layout.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (paintFromScratch())
            return;
        const QTextBlock last = document()->findBlock(from + added);
        for (QTextBlock b = document()->findBlock(from); b.isValid(); b = b.next()) {
            b.layout()->setCacheEnabled(true);
            if (b == last)
                break;
        }
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, touch);
    connect(this, &QTextEdit::selectionChanged, this, touch);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, touch);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, touch);
}

void RichLog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_touched = true;
    QTextEdit::changeEvent(event);
}

RichLog::~RichLog() = default;

void RichLog::beginUpdate()
{
    if (m_updateCount++ > 0)
        return;
    m_clearedInUpdate = false;
    m_undoWasEnabled = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    viewport()->setUpdatesEnabled(false);
    m_editBlock = QTextCursor(document());
    m_editBlock.beginEditBlock();
}

void RichLog::endUpdate()
{
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    m_editBlock.endEditBlock();
    m_editBlock = QTextCursor();
    document()->setUndoRedoEnabled(m_undoWasEnabled);
    if (m_clearedInUpdate) {
        // A rewrite starts at the top with the caret before the first character.
        setTextCursor(QTextCursor(document()));
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
        m_clearedInUpdate = false;
    }
    viewport()->setUpdatesEnabled(true);
}

void RichLog::clearContent()
{
    beginUpdate();
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    c.setBlockFormat(block);
    const QTextCharFormat regular = runFormat(m_defaultTextColor);
    c.setBlockCharFormat(regular);
    // Removing everything has already put the caret at 0 without a selection.
    setCurrentCharFormat(regular);
    m_clearedInUpdate = true;
    endUpdate();
}

QTextCharFormat RichLog::runFormat(TColor color) const
{
    // Setting a whole font on a format is costly; the rewrite on every slider step needs it fast.
    if (m_runFont != font()) { // also true the first time
        m_runFont = font();
        QFont f = font();
        f.setBold(false);
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
        m_runFormat = QTextCharFormat();
        m_runFormat.setFont(f);
    }
    QTextCharFormat fmt = m_runFormat;
    fmt.setForeground(toQColor(color));
    return fmt;
}

QTextCursor RichLog::endCursor() const
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    return c;
}

void RichLog::appendRun(const QString &text, TColor color)
{
    endCursor().insertText(lineBreaksAsNewlines(text), runFormat(color));
}

void RichLog::appendRun(const QString &text)
{
    appendRun(text, m_defaultTextColor);
}

int RichLog::endPosition() const
{
    return endCursor().position();
}

namespace {

// Where one run sits on screen: its line and the horizontal extent of its text.
struct RunPlace
{
    int block = -1;
    int line = -1;
    qreal left = 0, right = 0;
};

RunPlace placeOf(const QTextDocument *doc, int start, int end)
{
    const QTextBlock b = doc->findBlock(start);
    const QTextLayout *layout = b.layout();
    if (!b.isValid() || !layout || layout->lineCount() == 0 || end > b.position() + b.length() - 1)
        return {};
    const QTextLine line = layout->lineForTextPosition(start - b.position());
    if (!line.isValid() || end - b.position() > line.textStart() + line.textLength())
        return {};
    const qreal a = line.cursorToX(start - b.position()), z = line.cursorToX(end - b.position());
    return {b.blockNumber(), line.lineNumber(), std::min(a, z), std::max(a, z)};
}

// The lines of a paragraph as laid out: their count and their rectangles.
QList<QRectF> lineRects(const QTextBlock &b)
{
    QList<QRectF> rects;
    const QTextLayout *layout = b.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i)
        rects.append(layout->lineAt(i).rect().translated(layout->position()));
    return rects;
}

} // namespace

void RichLog::replaceRuns(const QList<RunText> &runs)
{
    if (runs.isEmpty())
        return;
    // The last first, so that each start is still where the caller found it.
    QList<RunText> order = runs;
    std::sort(order.begin(), order.end(),
              [](const RunText &a, const RunText &b) { return a.start > b.start; });

    // Where each run was, so that only the changed text is painted again when nothing else moved.
    QTextDocument *doc = document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const QSizeF sizeBefore = layout->documentSize();
    QList<RunPlace> before;
    QMap<int, QList<QRectF>> linesBefore;
    bool narrow = !paintFromScratch() && !isUpdating() && viewport()->updatesEnabled();
    for (const RunText &r : std::as_const(order)) {
        const RunPlace place = placeOf(doc, r.start, r.start + r.length);
        narrow = narrow && place.block >= 0;
        if (!narrow)
            break;
        before.append(place);
        if (!linesBefore.contains(place.block))
            linesBefore.insert(place.block, lineRects(doc->findBlockByNumber(place.block)));
    }

    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    {
        // Qt repaints every changed paragraph whole; the narrow repaint below replaces that.
        const QSignalBlocker quiet(narrow ? layout : nullptr);
        QTextCursor c(doc);
        c.beginEditBlock();
        for (const RunText &r : std::as_const(order)) {
            c.setPosition(r.start);
            c.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
            c.insertText(r.text, runFormat(r.color));
        }
        c.endEditBlock();
    }
    doc->setUndoRedoEnabled(undo);
    if (!narrow)
        return;

    // The runs' new places, the later ones shifted by the earlier ones' change of length.
    QRegion dirty;
    bool same = layout->documentSize() == sizeBefore;
    for (auto it = linesBefore.cbegin(); same && it != linesBefore.cend(); ++it)
        same = lineRects(doc->findBlockByNumber(it.key())) == it.value();
    for (qsizetype i = 0; same && i < order.size(); ++i) {
        int start = order[i].start;
        for (qsizetype j = i + 1; j < order.size(); ++j) // the runs before it in the text
            start += int(order[j].text.size()) - order[j].length;
        const RunPlace now = placeOf(doc, start, start + int(order[i].text.size()));
        const RunPlace &was = before[i];
        same = now.block == was.block && now.line == was.line;
        if (!same)
            break;
        const QTextBlock b = doc->findBlockByNumber(now.block);
        const QRectF line = b.layout()->lineAt(now.line).rect().translated(b.layout()->position());
        // Text after a run that changed width moves: the rest of the line is painted again.
        const qreal right = now.right == was.right
            ? now.right
            : qreal(viewport()->width() + horizontalScrollBar()->value());
        // Glyphs may reach a few pixels beyond their advance, and at a fractional scale a device
        // row beyond the line's box; the neighbours in that margin paint as they were.
        const QRectF area(QPointF(std::min(now.left, was.left) - 3, line.top() - 2),
                          QPointF(std::max(right, was.right) + 3, line.bottom() + 2));
        dirty += area.toAlignedRect().translated(-horizontalScrollBar()->value(),
                                                 -verticalScrollBar()->value());
    }
    if (!same) {
        // The change moved lines: what Qt would have done, all of it.
        viewport()->update();
        if (layout->documentSize() != sizeBefore)
            Q_EMIT layout->documentSizeChanged(layout->documentSize());
        return;
    }
    viewport()->update(dirty);
}

void RichLog::appendLineBreak()
{
    QTextCursor c = endCursor();
    QTextCharFormat fmt = c.charFormat();
    if (fmt.objectType() == kRuleType)
        fmt = runFormat(m_defaultTextColor);
    c.insertBlock(c.blockFormat(), fmt);
}

void RichLog::appendRule(TColor color, int penWidth, Qt::PenStyle style)
{
    QTextCursor c = endCursor();
    const bool endsLine = c.block().length() > 1;
    if (endsLine)
        c.insertBlock();
    QTextCharFormat fmt = runFormat(color);
    fmt.setObjectType(kRuleType);
    fmt.setProperty(RuleColor, toQColor(color));
    fmt.setProperty(RulePenWidth, std::max(1, penWidth));
    fmt.setProperty(RulePenStyle, int(style));
    fmt.setProperty(RuleEndsLine, endsLine);
    c.insertText(QString(QChar::ObjectReplacementCharacter), fmt);
    c.insertBlock(c.blockFormat(), runFormat(m_defaultTextColor));
}

RtfDocument RichLog::contentBetween(int from, int to) const
{
    RtfDocument doc;
    doc.fontFamily = font().family();
    doc.fontHalfPoints = halfPointsOf(font());
    if (m_backgroundColor != clWhite)
        doc.background = m_backgroundColor;
    std::optional<TColor> last = m_defaultTextColor;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to;
         b = b.next()) {
        // The paragraph mark before `b` lies at b.position() - 1.
        if (b.position() - 1 >= from && b.position() - 1 < to && !ruleEndsLine(b))
            appendRtfText(doc.runs, u"\n", last);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int s = std::max(from, f.position());
            const int e = std::min(to, f.position() + f.length());
            if (s >= e)
                continue;
            QString t = f.text().mid(s - f.position(), e - s);
            t.remove(QChar::ObjectReplacementCharacter);
            t.replace(QChar::LineSeparator, u'\n');
            const QBrush fg = f.charFormat().foreground();
            const TColor color =
                fg.style() == Qt::NoBrush ? m_defaultTextColor : fromQRgb(fg.color().rgb());
            appendRtfText(doc.runs, t, color);
            if (!t.isEmpty())
                last = color;
        }
    }
    return doc;
}

QString RichLog::plainTextBetween(int from, int to) const
{
    QString s = contentBetween(from, to).plainText();
    s.replace(u'\n', QLatin1String("\r\n"));
    return s;
}

QString RichLog::plainText() const
{
    return plainTextBetween(0, document()->characterCount() - 1);
}

RtfDocument RichLog::richContent() const
{
    return contentBetween(0, document()->characterCount() - 1);
}

RtfDocument RichLog::selectionContent() const
{
    const QTextCursor c = textCursor();
    return contentBetween(c.selectionStart(), c.selectionEnd());
}

void RichLog::removeSelection()
{
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
}

QMimeData *RichLog::selectionMimeData(bool withText) const
{
    const QTextCursor c = textCursor();
    auto *mime = new QMimeData;
    if (withText)
        mime->setText(plainTextBetween(c.selectionStart(), c.selectionEnd()));
    const QByteArray rtf = writeRtf(contentBetween(c.selectionStart(), c.selectionEnd()));
    for (const QByteArray &type : rtfMimeTypes())
        mime->setData(QString::fromLatin1(type), rtf);
    return mime;
}

void RichLog::copySelectionAsRtf()
{
    putOnClipboard(selectionMimeData(false));
}

void RichLog::copySelectionAsTextAndRtf()
{
    putOnClipboard(selectionMimeData(true));
}

void RichLog::setDefaultTextColor(TColor color)
{
    m_defaultTextColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Text, toQColor(color));
    setPalette(p);
}

void RichLog::setBackgroundColor(TColor color)
{
    m_backgroundColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(color));
    setPalette(p);
}

// Decided from one list of formats: on X, every question about a format is a round trip to the
// clipboard's owner, and an owner that has stopped answering costs a wait each time.
QList<RichLog::PasteForm> RichLog::pasteForms(const QStringList &offered, ClipFormats accepted)
{
    QList<PasteForm> forms;
    if (accepted.testFlag(ClipFormat::Rtf)) {
        for (const QByteArray &type : rtfMimeTypes()) {
            if (offered.contains(QLatin1String(type))) {
                forms += PasteForm::Rtf;
                break;
            }
        }
    }
    // QMimeData::text() gives a file manager's URLs as text when there is no other.
    if (accepted.testFlag(ClipFormat::PlainText)
        && (offered.contains(QLatin1String("text/plain"))
            || offered.contains(QLatin1String("text/plain;charset=utf-8"))
            || offered.contains(QLatin1String("text/uri-list"))))
        forms += PasteForm::Text;
    if (accepted.testFlag(ClipFormat::Html) && offered.contains(QLatin1String("text/html")))
        forms += PasteForm::Html;
    return forms;
}

RichLog::Pasted RichLog::readPaste(const QStringList &offered, ClipFormats accepted,
                                   const std::function<Fetched(PasteForm)> &fetch,
                                   const std::function<qint64()> &elapsedMs)
{
    for (const PasteForm form : pasteForms(offered, accepted)) {
        if (form != PasteForm::Rtf && elapsedMs() > kPasteRetryWithinMs)
            return {};
        const Fetched got = fetch(form);
        switch (form) {
        case PasteForm::Rtf:
            if (got.status == Fetched::TooLarge)
                break; // the plain-text form, if any
            if (got.status != Fetched::Received || got.bytes.isEmpty())
                return {}; // not answered: asking for another form would wait again
            if (std::optional<RtfDocument> doc = readRtf(got.bytes))
                return {std::move(doc), std::nullopt};
            break;
        case PasteForm::Text:
            if (got.status == Fetched::Received)
                return {std::nullopt, got.text};
            return {};
        case PasteForm::Html:
            if (got.status == Fetched::Received) {
                if (std::optional<QString> text = htmlToPlainText(got.text))
                    return {std::nullopt, std::move(text)};
            }
            return {};
        }
    }
    return {};
}

std::optional<QClipboard::Mode> RichLog::foreignSelection(const QMimeData *source) const
{
    if (!source || !SelectionPaste::isAvailable())
        return std::nullopt;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Our own data (a copy from the log) is read at once, without asking anyone.
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (SelectionPaste::readsForeign(mode) && source == clipboard->mimeData(mode))
            return mode;
    }
    return std::nullopt;
}

bool RichLog::isPasteWaiting() const
{
    return m_selectionPaste && m_selectionPaste->isWaiting();
}

// HTML is never taken as HTML: only its plain text, read without layout or loading. Another
// program's selection on X is not asked (the context menu asks while it opens): Paste is offered
// when the selection has an owner, which the X server answers.
bool RichLog::canInsertFromMimeData(const QMimeData *source) const
{
    if (const std::optional<QClipboard::Mode> mode = foreignSelection(source))
        return SelectionPaste::hasOwner(*mode);
    return source && !pasteForms(source->formats(), m_clipboardFormats).isEmpty();
}

// Content beyond the paste limits inserts nothing at all. Another program's selection on X is read
// off the window's thread and inserted when it arrives, at the caret as it is then; while it is
// on its way, another paste starts nothing.
void RichLog::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    if (const std::optional<QClipboard::Mode> mode = foreignSelection(source)) {
        if (!m_selectionPaste) {
            m_selectionPaste = new SelectionPaste(this);
            connect(m_selectionPaste, &SelectionPaste::arrived, this, &RichLog::insertPasted);
        }
        m_selectionPaste->start(*mode, m_clipboardFormats);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    const QStringList offered = source->formats();
    const auto fetch = [&](PasteForm form) {
        Fetched got;
        switch (form) {
        case PasteForm::Rtf:
            for (const QByteArray &type : rtfMimeTypes()) {
                if (offered.contains(QLatin1String(type))) {
                    got.bytes = source->data(QLatin1String(type));
                    break;
                }
            }
            got.status = got.bytes.isEmpty()           ? Fetched::NotAnswered
                : got.bytes.size() > kMaxPasteRtfBytes ? Fetched::TooLarge
                                                       : Fetched::Received;
            break;
        case PasteForm::Text:
            got.text = source->text();
            got.status = Fetched::Received;
            break;
        case PasteForm::Html:
            got.text = source->html();
            got.status = Fetched::Received;
            break;
        }
        return got;
    };
    insertPasted(readPaste(offered, m_clipboardFormats, fetch, [&] { return waited.elapsed(); }));
}

void RichLog::insertPasted(const Pasted &pasted)
{
    if (isReadOnly())
        return;
    if (pasted.rtf) {
        RtfDocument doc = *pasted.rtf;
        for (RtfRun &run : doc.runs)
            run.text = withoutControlCharacters(std::move(run.text));
        const PasteSize size = pasteSizeOf(doc);
        if (size.fits() && fitsInLog(size, doc.plainText()))
            insertRuns(doc);
    } else if (pasted.text) {
        insertPlainText(*pasted.text);
    }
}

// The paste's own limits, and the log's after the paste. Across the insertion point the clusters
// are measured again: marks pasted next to marks make one cluster.
bool RichLog::fitsInLog(const PasteSize &size, const QString &text) const
{
    if (!size.fits())
        return false;
    const QTextCursor c = textCursor();
    const QTextDocument *doc = document();
    const qsizetype kept = doc->characterCount() - 1 - (c.selectionEnd() - c.selectionStart());
    if (kept + size.characters > kMaxLogCharacters
        || doc->blockCount() + size.paragraphs > kMaxLogParagraphs)
        return false;
    qsizetype runs = 0, changes = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            ++runs;
        changes += directionChanges(b.text());
    }
    if (runs + size.runs > kMaxLogRuns || changes + size.directionChanges > kMaxDirectionChanges)
        return false;
    QString joined;
    const int before = std::max(0, c.selectionStart() - int(kMaxCluster) - 1);
    for (int i = before; i < c.selectionStart(); ++i)
        joined += doc->characterAt(i);
    joined += text;
    const int after = std::min(doc->characterCount() - 1, c.selectionEnd() + int(kMaxCluster) + 1);
    for (int i = c.selectionEnd(); i < after; ++i)
        joined += doc->characterAt(i);
    return longestCluster(joined) <= kMaxCluster;
}

void RichLog::insertPlainText(const QString &text)
{
    if (text.size() > kMaxPasteCharacters)
        return; // before any copy of a huge text
    const QString lines = lineBreaksAsNewlines(withoutControlCharacters(text));
    if (!fitsInLog(pasteSizeOf(lines), lines))
        return;
    QTextCursor c = textCursor();
    c.insertText(lines);
    setTextCursor(c);
    ensureCursorVisible();
}

void RichLog::insertRuns(const RtfDocument &doc)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    for (const RtfRun &run : doc.runs) {
        const QTextCharFormat fmt = runFormat(run.color.value_or(m_defaultTextColor));
        const QStringList lines = run.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                c.insertBlock(c.blockFormat(), fmt);
            if (!lines.at(i).isEmpty())
                c.insertText(lines.at(i), fmt);
        }
    }
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

QMimeData *RichLog::createMimeDataFromSelection() const
{
    return selectionMimeData(true);
}

} // namespace wtd

#include "RichLog.moc"
