#pragma once

#include "core/Colors.h"
#include "core/Rtf.h"

#include <QClipboard>
#include <QFlags>
#include <QFont>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <optional>

class QMimeData;

namespace wtd {

struct PasteSize;
class SelectionPaste;

// The results log: colored text runs, line breaks and horizontal rules on a QTextEdit. Each line
// break and each rule ends a paragraph of the document; a rule is an inline object of its own
// paragraph, drawn by the log with the rule's own pen. The user may edit the content freely.
//
// A paste takes RTF and plain text (HTML only as its plain text), within the limits of
// PasteContent.h; the log's document loads no external resource. On X, a paste from another
// program's clipboard or selection is read off the window's thread (SelectionPaste) and inserted
// when it has arrived: the window never waits for the owner.
class RichLog : public QTextEdit
{
    Q_OBJECT
public:
    enum class ClipFormat { PlainText = 1, Rtf = 2, Html = 4 };
    Q_DECLARE_FLAGS(ClipFormats, ClipFormat)
    enum class PasteForm { Rtf, Text, Html };

    // What a paste brings: rich text, or plain text (HTML already as its plain text), or nothing.
    // Not yet cleaned or measured: the log does that when it inserts it.
    struct Pasted
    {
        std::optional<RtfDocument> rtf;
        std::optional<QString> text;
    };
    // One form as a clipboard gave it: RTF's bytes, or the text of plain text or HTML.
    struct Fetched
    {
        enum Status { Received, TooLarge, NotAnswered };
        Status status = NotAnswered;
        QByteArray bytes;
        QString text;
    };
    // The accepted forms of the formats on offer (Qt's names: "text/plain" for X's strings), in
    // the order a paste tries them: RTF, plain text, the plain text of HTML.
    static QList<PasteForm> pasteForms(const QStringList &offered, ClipFormats accepted);
    // A paste's rules over the forms on offer, whichever clipboard answers: `fetch` is asked for
    // one form after the other until one reads. RTF that is too large or unreadable gives way to
    // the next form, but only when it was answered within kPasteRetryWithinMs of the paste's start
    // (`elapsedMs`): a paste waits for an owner that does not answer once at most. Safe on any
    // thread.
    static Pasted readPaste(const QStringList &offered, ClipFormats accepted,
                            const std::function<Fetched(PasteForm)> &fetch,
                            const std::function<qint64()> &elapsedMs);
    // A paste that has already waited this long for the clipboard's owner tries no other form.
    static constexpr qint64 kPasteRetryWithinMs = 1000;

    // Whether a paste from another program is on its way (X only): another paste, a middle click
    // or the context menu's Paste starts none meanwhile.
    bool isPasteWaiting() const;

    explicit RichLog(QWidget *parent = nullptr);
    ~RichLog() override;

    // Counted. Inside the outermost bracket the document is one edit block, the rewrite is not
    // undoable, and the content is laid out and repainted once when that bracket ends.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }

    // Whether anything may have changed what the log shows since the last markUntouched(): an
    // edit, a caret move, a selection, a scroll or a new font, by the user or by code. A writer
    // that calls markUntouched() after its rewrite may skip the next identical rewrite while the
    // log is untouched: it would change nothing on screen.
    bool isTouched() const { return m_touched; }
    void markUntouched() { m_touched = false; }

    // Removes content, selection and caret position; the style goes back to regular and the
    // alignment to left. (QTextEdit::clear() removes the content only.)
    void clearContent();
    void appendRun(const QString &text, TColor color);
    void appendRun(const QString &text);
    void appendLineBreak();
    void appendRule(TColor color, int penWidth, Qt::PenStyle style);

    // Where the next append goes: the position after the last character.
    int endPosition() const;
    // One run's new text: `length` characters from `start` become `text` in `color`.
    struct RunText
    {
        int start;
        int length;
        QString text; // without line breaks
        TColor color;
    };
    // Replaces runs in place (each as appendRun would have written it) in one edit, so that the
    // document is laid out once and only the paragraphs that changed are painted again; the
    // caret, the selection and the scroll position stay. Not undoable, as a rewrite.
    // Changed paragraphs keep their shaped glyphs until painted, and a replacement repaints only
    // the changed runs; from scratch (core/PaintCache.h), Qt shapes and repaints as it does by
    // itself: the reference those pixels are compared with.
    void replaceRuns(const QList<RunText> &runs);

    // Every run's text, CR LF for every line break and every rule.
    QString plainText() const;
    // The content (or the selection) as runs with '\n' for paragraph ends, in the log's font.
    RtfDocument richContent() const;
    RtfDocument selectionContent() const;

    void removeSelection();

    void setClipboardFormats(ClipFormats formats) { m_clipboardFormats = formats; }
    ClipFormats clipboardFormats() const { return m_clipboardFormats; }
    void copySelectionAsRtf();
    void copySelectionAsTextAndRtf();

    void setDefaultTextColor(TColor color);
    TColor defaultTextColor() const { return m_defaultTextColor; }
    // White by default. A copy as RTF carries any other background under its text, since a word
    // processor's page is white and the colors are chosen for this one.
    void setBackgroundColor(TColor color);
    TColor backgroundColor() const { return m_backgroundColor; }

    // The clipboard's names for RTF, the first the one a copy writes: "text/rtf" and
    // "application/rtf" on X, the registered format "Rich Text Format" on Windows. Defined with
    // the platform's clipboard (Clipboard.h).
    static QByteArrayList rtfMimeTypes();

protected:
    void changeEvent(QEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // The selection `source` stands for when another program owns it and X reads it for us.
    std::optional<QClipboard::Mode> foreignSelection(const QMimeData *source) const;
    void insertPasted(const Pasted &pasted);

    QTextCharFormat runFormat(TColor color) const;
    void insertRuns(const RtfDocument &doc);
    void insertPlainText(const QString &text);
    bool fitsInLog(const PasteSize &size, const QString &text) const;
    RtfDocument contentBetween(int from, int to) const;
    QString plainTextBetween(int from, int to) const;
    QMimeData *selectionMimeData(bool withText) const;

    QTextCursor endCursor() const;

    QTextCursor m_editBlock;
    mutable std::optional<QFont> m_runFont;
    mutable QTextCharFormat m_runFormat;
    int m_updateCount = 0;
    bool m_clearedInUpdate = false;
    bool m_undoWasEnabled = true;
    bool m_touched = true;
    ClipFormats m_clipboardFormats = {ClipFormat::PlainText, ClipFormat::Rtf, ClipFormat::Html};
    SelectionPaste *m_selectionPaste = nullptr; // on X, made at the first foreign paste
    TColor m_defaultTextColor = clBlack;
    TColor m_backgroundColor = clWhite;
};

} // namespace wtd

Q_DECLARE_OPERATORS_FOR_FLAGS(wtd::RichLog::ClipFormats)
