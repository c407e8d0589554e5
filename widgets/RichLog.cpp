#include "widgets/RichLog.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextObjectInterface>

using namespace wtd;

namespace {

constexpr int kRuleType = QTextFormat::UserObject + 1;
enum RuleProperty {
    RuleColour = QTextFormat::UserProperty + 1,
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
        QPen pen(format.colorProperty(RuleColour), width,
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

} // namespace

RichLog::RichLog(QWidget *parent)
    : QTextEdit(parent)
{
    document()->documentLayout()->registerHandler(kRuleType, new RuleObject(this));
    setDefaultTextColor(m_defaultTextColor);
    setBackgroundColor(m_backgroundColor);
    const auto touch = [this] { m_touched = true; };
    connect(document(), &QTextDocument::contentsChanged, this, touch);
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

void RichLog::clear()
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

QTextCharFormat RichLog::runFormat(TColor colour) const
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
    fmt.setForeground(toQColor(colour));
    return fmt;
}

QTextCursor RichLog::endCursor() const
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    return c;
}

void RichLog::appendRun(const QString &text, TColor colour)
{
    endCursor().insertText(lineBreaksAsNewlines(text), runFormat(colour));
}

void RichLog::appendRun(const QString &text)
{
    appendRun(text, m_defaultTextColor);
}

void RichLog::appendLineBreak()
{
    QTextCursor c = endCursor();
    QTextCharFormat fmt = c.charFormat();
    if (fmt.objectType() == kRuleType)
        fmt = runFormat(m_defaultTextColor);
    c.insertBlock(c.blockFormat(), fmt);
}

void RichLog::appendRule(TColor colour, int penWidth, Qt::PenStyle style)
{
    QTextCursor c = endCursor();
    const bool endsLine = c.block().length() > 1;
    if (endsLine)
        c.insertBlock();
    QTextCharFormat fmt = runFormat(colour);
    fmt.setObjectType(kRuleType);
    fmt.setProperty(RuleColour, toQColor(colour));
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
            const TColor colour =
                fg.style() == Qt::NoBrush ? m_defaultTextColor : fromQRgb(fg.color().rgb());
            appendRtfText(doc.runs, t, colour);
            if (!t.isEmpty())
                last = colour;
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

void RichLog::selectAll()
{
    QTextEdit::selectAll();
}

void RichLog::removeSelection()
{
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
}

QByteArrayList RichLog::rtfMimeTypes()
{
    return {QByteArrayLiteral("text/rtf"), QByteArrayLiteral("application/rtf")};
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
    QGuiApplication::clipboard()->setMimeData(selectionMimeData(false));
}

void RichLog::copySelectionAsTextAndRtf()
{
    QGuiApplication::clipboard()->setMimeData(selectionMimeData(true));
}

void RichLog::setDefaultTextColor(TColor colour)
{
    m_defaultTextColor = colour;
    QPalette p = palette();
    p.setColor(QPalette::Text, toQColor(colour));
    setPalette(p);
}

void RichLog::setBackgroundColor(TColor colour)
{
    m_backgroundColor = colour;
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(colour));
    setPalette(p);
}

namespace {

QByteArray rtfIn(const QMimeData *source)
{
    for (const QByteArray &type : RichLog::rtfMimeTypes()) {
        if (source->hasFormat(QString::fromLatin1(type)))
            return source->data(QString::fromLatin1(type));
    }
    return {};
}

bool hasRtf(const QMimeData *source)
{
    for (const QByteArray &type : RichLog::rtfMimeTypes()) {
        if (source->hasFormat(QString::fromLatin1(type)))
            return true;
    }
    return false;
}

} // namespace

bool RichLog::canInsertFromMimeData(const QMimeData *source) const
{
    return (m_clipboardFormats.testFlag(ClipFormat::Rtf) && hasRtf(source))
        || (m_clipboardFormats.testFlag(ClipFormat::Html) && source->hasHtml())
        || (m_clipboardFormats.testFlag(ClipFormat::PlainText) && source->hasText());
}

// Takes the first accepted format that reads, in the order RTF, HTML, plain text; a paste that
// offers nothing readable inserts nothing.
void RichLog::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    if (m_clipboardFormats.testFlag(ClipFormat::Rtf) && hasRtf(source)) {
        if (const std::optional<RtfDocument> doc = readRtf(rtfIn(source))) {
            insertRuns(*doc);
            return;
        }
    }
    if (m_clipboardFormats.testFlag(ClipFormat::Html) && source->hasHtml()) {
        QMimeData html;
        html.setHtml(source->html());
        QTextEdit::insertFromMimeData(&html);
        return;
    }
    if (m_clipboardFormats.testFlag(ClipFormat::PlainText) && source->hasText()) {
        QTextCursor c = textCursor();
        c.insertText(lineBreaksAsNewlines(source->text()));
        setTextCursor(c);
        ensureCursorVisible();
    }
}

void RichLog::insertRuns(const RtfDocument &doc)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    for (const RtfRun &run : doc.runs) {
        const QTextCharFormat fmt = runFormat(run.colour.value_or(m_defaultTextColor));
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

#include "RichLog.moc"
