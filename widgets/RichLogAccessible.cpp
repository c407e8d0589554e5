#include "widgets/RichLogAccessible.h"

#include "core/AccessibleFactory.h"
#include "widgets/RichLog.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace wtd {

namespace {

// The log as editable multi-line text. Qt's own text edit interface hands the reader the document
// as it is stored, where each rule (and any pasted picture, which the log does not draw) is an
// object replacement character that Orca reads as an object. Here that character reads as a blank,
// one for one, so that every offset stays the document's own.
class RichLogAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface
{
public:
    explicit RichLogAccessible(RichLog *log)
        : QAccessibleWidget(log, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface && !log()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return readable(log()->document()->toRawText());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.editable = !log()->isReadOnly();
        s.readOnly = log()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // Text.
    void selection(int index, int *start, int *end) const override
    {
        const QTextCursor c = log()->textCursor();
        *start = *end = 0;
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return log()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor c = log()->textCursor();
        c.clearSelection();
        log()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        QTextCursor c = log()->textCursor();
        c.setPosition(clamped(start));
        c.setPosition(clamped(end), QTextCursor::KeepAnchor);
        log()->setTextCursor(c);
    }
    int cursorPosition() const override { return log()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c = log()->textCursor();
        c.setPosition(clamped(position));
        log()->setTextCursor(c);
    }
    QString text(int start, int end) const override
    {
        start = clamped(start);
        end = clamped(end);
        if (end <= start)
            return {};
        QTextCursor c(log()->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        return readable(c.selectedText());
    }
    int characterCount() const override
    {
        return std::max(0, log()->document()->characterCount() - 1);
    }
    QRect characterRect(int offset) const override
    {
        QTextCursor c(log()->document());
        c.setPosition(clamped(offset));
        QRect r = log()->cursorRect(c);
        const QTextBlock block = c.block();
        if (const QTextLayout *layout = block.layout()) {
            const int inBlock = c.position() - block.position();
            const QTextLine line = layout->lineForTextPosition(inBlock);
            if (line.isValid() && inBlock < block.length() - 1) {
                const qreal from = line.cursorToX(inBlock);
                const qreal to = line.cursorToX(inBlock + 1);
                r.setWidth(std::max(1, int(to - from)));
            }
        }
        return QRect(log()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inViewport = log()->viewport()->mapFromGlobal(point);
        if (!log()->viewport()->rect().contains(inViewport))
            return -1;
        return log()->cursorForPosition(inViewport).position();
    }
    void scrollToSubstring(int start, int end) override
    {
        QTextCursor c(log()->document());
        c.setPosition(clamped(start));
        const QRect from = log()->cursorRect(c);
        c.setPosition(clamped(end));
        const QRect to = log()->cursorRect(c);
        QScrollBar *bar = log()->verticalScrollBar();
        const int height = log()->viewport()->height();
        if (from.top() < 0)
            bar->setValue(bar->value() + from.top());
        else if (to.bottom() > height)
            bar->setValue(bar->value() + std::min(from.top(), to.bottom() - height));
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        const QTextBlock block = log()->document()->findBlock(clamped(offset));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (offset < fragment.position() || offset >= fragment.position() + fragment.length())
                continue;
            *start = fragment.position();
            *end = fragment.position() + fragment.length();
            const QTextCharFormat f = fragment.charFormat();
            const QColor color = f.foreground().color();
            return QStringLiteral(
                       "font-family:\"%1\";font-size:%2px;font-weight:%3;fg-color:%4,%5,%6;")
                .arg(f.font().family())
                .arg(f.font().pixelSize() > 0 ? f.font().pixelSize() : log()->font().pixelSize())
                .arg(f.font().bold() ? 700 : 400)
                .arg(color.red())
                .arg(color.green())
                .arg(color.blue());
        }
        return {};
    }

    // Editable text: as typing would do it.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override
    {
        if (log()->isReadOnly())
            return;
        QTextCursor c(log()->document());
        c.setPosition(clamped(start));
        c.setPosition(clamped(end), QTextCursor::KeepAnchor);
        c.insertText(text);
    }

private:
    RichLog *log() const { return static_cast<RichLog *>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    static QString readable(QString text)
    {
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        text.replace(QChar::ObjectReplacementCharacter, u' ');
        return text;
    }
};

QAccessibleInterface *richLogAccessibleFactory(const QString &, QObject *object)
{
    if (auto *log = qobject_cast<RichLog *>(object))
        return new RichLogAccessible(log);
    return nullptr;
}

} // namespace

void installRichLogAccessibility()
{
    installAccessibleFactory(richLogAccessibleFactory);
}

} // namespace wtd
