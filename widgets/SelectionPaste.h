#pragma once

#include "widgets/RichLog.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QObject>

#include <memory>

namespace wtd {

// A paste from another program's CLIPBOARD or PRIMARY selection, read without the window's
// thread. On X a thread of its own converts the selection on an X connection of its own (the list
// of targets first, then the forms the log's paste rules pick), under one deadline for the whole
// paste and each form's size limit applied while the data arrives (core/SelectionTransfer). On
// Windows a thread of its own opens the clipboard and reads the forms the rules pick, each refused
// by its size before it is copied; an owner that has not rendered them by the deadline is given
// up (the thread is left to end by itself). What was read comes back to the window's thread by a
// queued signal. Elsewhere (Wayland, offscreen) pastes go through Qt's clipboard as before.
class SelectionPaste : public QObject
{
    Q_OBJECT
public:
    // The whole paste, from the key to the last byte.
    static constexpr qint64 kDeadlineMs = 5000;

    // Whether pastes are read this way: the application runs on X or Windows.
    static bool isAvailable();
    // Whether a paste from this selection is read here: with another program holding it (our
    // own, Qt answers at once).
    static bool readsForeign(QClipboard::Mode mode);
    // Whether the selection has an owner (on Windows, data): asked of the window system, never of
    // the owner.
    static bool hasOwner(QClipboard::Mode mode);

    explicit SelectionPaste(QObject *parent = nullptr);
    ~SelectionPaste() override; // a paste on its way is given up

    bool isWaiting() const { return m_waiting; }
    // Starts reading the selection with the log's accepted formats; false (and nothing started)
    // while another read is on its way.
    bool start(QClipboard::Mode mode, RichLog::ClipFormats accepted);

Q_SIGNALS:
    // On the window's thread; empty when nothing came (refused, too large, not answered in time).
    void arrived(const wtd::RichLog::Pasted &pasted);
    void readDone(const wtd::RichLog::Pasted &pasted); // from the reading thread (internal)

private:
    struct Reading; // the window system's side of a read
    std::unique_ptr<Reading> m_reading;
    bool m_waiting = false;
};

} // namespace wtd

Q_DECLARE_METATYPE(wtd::RichLog::Pasted)
