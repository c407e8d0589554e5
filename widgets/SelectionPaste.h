#pragma once

#include "widgets/RichLog.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <thread>

namespace wtd {

// A paste from another program's CLIPBOARD or PRIMARY selection, read on X without the window's
// thread: a thread of its own converts the selection on an X connection of its own (the list of
// targets first, then the forms the log's paste rules pick), under one deadline for the whole
// paste and each form's size limit applied while the data arrives (core/SelectionTransfer). What
// it read comes back to the window's thread by a queued signal. Elsewhere (Wayland, offscreen)
// pastes go through Qt's clipboard as before.
class SelectionPaste : public QObject
{
    Q_OBJECT
public:
    // The whole paste, from the key to the last byte.
    static constexpr qint64 kDeadlineMs = 5000;

    // Whether pastes are read this way: the application runs on X.
    static bool isAvailable();
    // Whether a paste from this selection is read here: on X, with another program holding it (our
    // own, Qt answers at once).
    static bool readsForeign(QClipboard::Mode mode);
    // Whether the selection has an owner: asked of the X server, never of the owner.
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
    void join();

    std::thread m_thread;
    int m_wake[2] = {-1, -1}; // written to give up a read on its way
    bool m_waiting = false;
};

} // namespace wtd

Q_DECLARE_METATYPE(wtd::RichLog::Pasted)
