#include "widgets/FieldPaste.h"

#include "widgets/SelectionPaste.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <optional>

namespace wtd {

namespace {

class FieldPaste : public QObject
{
public:
    explicit FieldPaste(QLineEdit *edit)
        : QObject(edit)
        , m_edit(edit)
        , m_reader(this)
    {
        connect(&m_reader, &SelectionPaste::arrived, this, [this](const RichLog::Pasted &p) {
            if (p.text && !m_edit->isReadOnly())
                m_edit->insert(*p.text);
        });
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the events a paste comes by: a focus change as the line edit is destroyed comes
        // here too, when it is no longer a line edit to ask.
        const QEvent::Type type = event->type();
        if (watched != m_edit
            || (type != QEvent::KeyPress && type != QEvent::MouseButtonPress
                && type != QEvent::MouseButtonRelease && type != QEvent::ContextMenu)
            || m_edit->isReadOnly()) {
            return false;
        }
        switch (type) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool paste = key->matches(QKeySequence::Paste)
                || (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier);
            return paste && pasteForeign(QClipboard::Clipboard);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton
                || !SelectionPaste::readsForeign(QClipboard::Selection))
                return false;
            // The line edit pastes the selection at the pointer on the release, as here.
            if (event->type() == QEvent::MouseButtonRelease) {
                m_edit->deselect();
                m_edit->setCursorPosition(m_edit->cursorPositionAt(mouse->position().toPoint()));
                pasteForeign(QClipboard::Selection);
            }
            return true;
        }
        case QEvent::ContextMenu:
            if (!SelectionPaste::readsForeign(QClipboard::Clipboard))
                return false;
            showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    // Whether the paste was taken here (started, or one already on its way).
    bool pasteForeign(QClipboard::Mode mode)
    {
        if (!SelectionPaste::readsForeign(mode))
            return false;
        if (!m_reader.isWaiting() && SelectionPaste::hasOwner(mode))
            m_reader.start(mode, RichLog::ClipFormat::PlainText);
        return true;
    }

    // The line edit's own menu asks the clipboard's owner for its text before it opens: the same
    // commands, with Paste offered when the clipboard has an owner.
    void showMenu(const QPoint &at)
    {
        QMenu menu(m_edit);
        QLineEdit *e = m_edit;
        const auto add = [&](const QString &text, QKeySequence::StandardKey key, bool enabled,
                             auto slot) {
            QAction *a = menu.addAction(text, e, slot);
            a->setShortcut(key);
            a->setEnabled(enabled);
        };
        add(QLineEdit::tr("&Undo"), QKeySequence::Undo, e->isUndoAvailable(), &QLineEdit::undo);
        add(QLineEdit::tr("&Redo"), QKeySequence::Redo, e->isRedoAvailable(), &QLineEdit::redo);
        menu.addSeparator();
        const bool selected = e->hasSelectedText() && e->echoMode() == QLineEdit::Normal;
        add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, selected, &QLineEdit::cut);
        add(QLineEdit::tr("&Copy"), QKeySequence::Copy, selected, &QLineEdit::copy);
        QAction *paste = menu.addAction(QLineEdit::tr("&Paste"), this,
                                        [this] { pasteForeign(QClipboard::Clipboard); });
        paste->setShortcut(QKeySequence::Paste);
        paste->setEnabled(!m_reader.isWaiting() && SelectionPaste::hasOwner(QClipboard::Clipboard));
        add(QLineEdit::tr("Delete"), QKeySequence::Delete, e->hasSelectedText(), &QLineEdit::del);
        menu.addSeparator();
        add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, !e->text().isEmpty(),
            &QLineEdit::selectAll);
        menu.exec(at);
    }

    QLineEdit *m_edit;
    SelectionPaste m_reader;
};

} // namespace

void readPastesOffThread(QLineEdit *edit)
{
    if (edit && SelectionPaste::isAvailable())
        new FieldPaste(edit);
}

} // namespace wtd
