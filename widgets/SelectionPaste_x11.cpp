#include "widgets/SelectionPaste.h"

#include "core/PasteContent.h"
#include "core/SelectionTransfer.h"

#include <QGuiApplication>
#include <QHash>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace wtd {

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T>
using XReply = std::unique_ptr<T, FreeDeleter>;

// The most targets a list is read for: owners offer a few dozen.
constexpr qsizetype kMaxTargets = 256;

// One paste's conversations with the selection's owner, on a connection and a window of its own;
// the window goes with the connection, so an owner that answers late writes to nothing.
class SelectionReader
{
public:
    SelectionReader(QClipboard::Mode mode, QElapsedTimer started, int wakeFd)
        : m_started(started)
        , m_wakeFd(wakeFd)
    {
        const QByteArray display = qgetenv("DISPLAY");
        int screenNumber = 0;
        m_c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        const char *names[] = {"CLIPBOARD", "TARGETS", "INCR", "WTD_PASTE"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] =
                xcb_intern_atom(m_c, false, std::uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t atoms[std::size(names)] = {};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            XReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(m_c, cookies[i], nullptr));
            atoms[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        m_selection = mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : atoms[0];
        m_targets = atoms[1];
        m_incr = atoms[2];
        m_property = atoms[3];
        m_ready = m_selection && m_targets && m_incr && m_property;
    }
    ~SelectionReader()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool isCancelled() const { return m_cancelled; }

    RichLog::Pasted read(RichLog::ClipFormats accepted)
    {
        if (!m_ready)
            return {};
        // The targets on offer, as Qt names them ("text/plain" for X's strings).
        SelectionTransfer list = convert(m_targets, 4 * kMaxTargets);
        if (list.state() != SelectionTransfer::State::Received)
            return {};
        const QByteArray ids = list.takeData();
        const qsizetype count = std::min(kMaxTargets, ids.size() / qsizetype(sizeof(xcb_atom_t)));
        QList<xcb_atom_t> atoms;
        QList<xcb_get_atom_name_cookie_t> cookies;
        for (qsizetype i = 0; i < count; ++i) {
            xcb_atom_t atom;
            std::memcpy(&atom, ids.constData() + i * sizeof atom, sizeof atom);
            atoms += atom;
            cookies += xcb_get_atom_name(m_c, atom);
        }
        for (qsizetype i = 0; i < count; ++i) {
            XReply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(m_c, cookies[i], nullptr));
            if (r) {
                m_offered.insert(QByteArray(xcb_get_atom_name_name(r.get()),
                                            xcb_get_atom_name_name_length(r.get())),
                                 atoms[i]);
            }
        }
        QStringList offered;
        for (auto it = m_offered.cbegin(); it != m_offered.cend(); ++it) {
            const QByteArray &name = it.key();
            offered += name == "STRING" || name == "UTF8_STRING" || name == "TEXT"
                ? QStringLiteral("text/plain")
                : QString::fromLatin1(name);
        }
        return RichLog::readPaste(
            offered, accepted, [this](RichLog::PasteForm form) { return fetch(form); },
            [this] { return m_started.elapsed(); });
    }

private:
    RichLog::Fetched fetch(RichLog::PasteForm form)
    {
        RichLog::Fetched got;
        QByteArray target;
        qsizetype limit = 0;
        switch (form) {
        case RichLog::PasteForm::Rtf:
            for (const QByteArray &type : RichLog::rtfMimeTypes()) {
                if (m_offered.contains(type)) {
                    target = type;
                    break;
                }
            }
            limit = kMaxPasteRtfBytes;
            break;
        case RichLog::PasteForm::Text:
            // Qt's order: a declared UTF-8 first, then X's strings, then URLs.
            for (const char *type : {"text/plain;charset=utf-8", "UTF8_STRING", "STRING", "TEXT",
                                     "text/plain", "text/uri-list"}) {
                if (m_offered.contains(type)) {
                    target = type;
                    break;
                }
            }
            limit = kMaxPasteTextBytes;
            break;
        case RichLog::PasteForm::Html:
            target = "text/html";
            limit = kMaxPasteHtmlBytes;
            break;
        }
        const xcb_atom_t atom = m_offered.value(target);
        if (!atom)
            return got;
        SelectionTransfer t = convert(atom, limit);
        switch (t.state()) {
        case SelectionTransfer::State::Received:
            got.status = RichLog::Fetched::Received;
            break;
        case SelectionTransfer::State::TooLarge:
            got.status = RichLog::Fetched::TooLarge;
            return got;
        default:
            return got;
        }
        QByteArray bytes = t.takeData();
        if (form == RichLog::PasteForm::Rtf)
            got.bytes = std::move(bytes);
        else if (form == RichLog::PasteForm::Html)
            got.text = decodeHtml(bytes);
        else if (target == "STRING" || target == "TEXT")
            got.text = QString::fromLatin1(bytes);
        else if (target == "text/uri-list")
            got.text = uriListAsText(bytes);
        else
            got.text = QString::fromUtf8(bytes);
        return got;
    }

    // One conversion under the paste's deadline, the owner's events read as they come.
    SelectionTransfer convert(xcb_atom_t target, qsizetype limit)
    {
        SelectionTransfer t(limit, SelectionPaste::kDeadlineMs);
        xcb_delete_property(m_c, m_window, m_property);
        xcb_convert_selection(m_c, m_window, m_selection, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        while (!m_cancelled) {
            // Checked before each step, so that an owner that floods events or tiny chunks
            // cannot hold the reader past the deadline either.
            t.timeIs(m_started.elapsed());
            if (t.isFinished())
                break;
            if (t.state() == SelectionTransfer::State::Reading) {
                const auto words = std::uint32_t((t.readLength() + 3) / 4);
                XReply<xcb_get_property_reply_t> r(
                    xcb_get_property_reply(m_c,
                                           xcb_get_property(m_c, true, m_window, m_property,
                                                            XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                           nullptr));
                if (!r)
                    break; // the connection broke: not answered
                t.propertyRead(
                    r->type == m_incr,
                    QByteArrayView(static_cast<const char *>(xcb_get_property_value(r.get())),
                                   xcb_get_property_value_length(r.get())),
                    r->bytes_after);
                xcb_flush(m_c); // the delete asks the owner for the next chunk
                continue;
            }
            XReply<xcb_generic_event_t> e(xcb_poll_for_event(m_c));
            if (!e) {
                if (xcb_connection_has_error(m_c))
                    break;
                wait(t.waitFor(m_started.elapsed()));
                continue;
            }
            switch (e->response_type & 0x7f) {
            case XCB_SELECTION_NOTIFY: {
                const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e.get());
                if (n->requestor == m_window && n->selection == m_selection && n->target == target)
                    t.selectionNotified(n->property != XCB_ATOM_NONE);
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto *n = reinterpret_cast<const xcb_property_notify_event_t *>(e.get());
                if (n->window == m_window && n->atom == m_property
                    && n->state == XCB_PROPERTY_NEW_VALUE)
                    t.propertyWritten();
                break;
            }
            default:
                break;
            }
        }
        return t;
    }

    // Until the connection has something or the read is given up, `ms` at most.
    void wait(qint64 ms)
    {
        pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, int(std::min<qint64>(ms, 1000))) > 0 && fds[1].revents)
            m_cancelled = true;
    }

    QElapsedTimer m_started;
    int m_wakeFd;
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_selection = 0, m_targets = 0, m_incr = 0, m_property = 0;
    bool m_ready = false;
    bool m_cancelled = false;
    QHash<QByteArray, xcb_atom_t> m_offered;
};

} // namespace

bool SelectionPaste::isAvailable()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool SelectionPaste::readsForeign(QClipboard::Mode mode)
{
    if (!isAvailable())
        return false;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection)
        return clipboard->supportsSelection() && !clipboard->ownsSelection();
    return mode == QClipboard::Clipboard && !clipboard->ownsClipboard();
}

bool SelectionPaste::hasOwner(QClipboard::Mode mode)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    xcb_atom_t selection = XCB_ATOM_PRIMARY;
    if (mode == QClipboard::Clipboard) {
        XReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, true, 9, "CLIPBOARD"), nullptr));
        if (!r || !r->atom)
            return false;
        selection = r->atom;
    }
    XReply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return r && r->owner != XCB_NONE;
}

struct SelectionPaste::Reading
{
    std::thread thread;
    int wake[2] = {-1, -1}; // written to give up a read on its way

    void join()
    {
        if (thread.joinable())
            thread.join();
    }
};

SelectionPaste::SelectionPaste(QObject *parent)
    : QObject(parent)
    , m_reading(std::make_unique<Reading>())
{
    qRegisterMetaType<RichLog::Pasted>();
    if (::pipe2(m_reading->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_reading->wake[0] = m_reading->wake[1] = -1;
    connect(
        this, &SelectionPaste::readDone, this,
        [this](const RichLog::Pasted &pasted) {
            m_reading->join();
            m_waiting = false;
            Q_EMIT arrived(pasted);
        },
        Qt::QueuedConnection);
}

SelectionPaste::~SelectionPaste()
{
    if (m_reading->thread.joinable() && m_reading->wake[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_reading->wake[1], &c, 1);
    }
    m_reading->join();
    for (const int fd : m_reading->wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool SelectionPaste::start(QClipboard::Mode mode, RichLog::ClipFormats accepted)
{
    if (m_waiting || m_reading->wake[0] < 0)
        return false;
    m_reading->join();
    m_waiting = true;
    QElapsedTimer started;
    started.start();
    m_reading->thread = std::thread([this, mode, accepted, started, wakeFd = m_reading->wake[0]] {
        SelectionReader reader(mode, started, wakeFd);
        RichLog::Pasted pasted = reader.read(accepted);
        if (!reader.isCancelled())
            Q_EMIT readDone(pasted);
    });
    return true;
}

} // namespace wtd
