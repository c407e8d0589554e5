#include "app/WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace wtd {

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, false, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

class HintsKeeper : public QObject
{
public:
    HintsKeeper(QWidget *window, TitleButtons buttons)
        : QObject(window)
        , m_buttons(buttons)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event comes after Qt created the native window and wrote its hints, and before
        // the window is mapped, when the manager reads them.
        if (event->type() == QEvent::Show)
            write(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void write(QWidget *window) const
    {
        // Only the X platform's windows are X windows (the offscreen platform answers to the X11
        // interface too, without a connection).
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow()
            || !window->internalWinId())
            return;
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return;
        const xcb_atom_t atom = internAtom(connection, "_MOTIF_WM_HINTS");
        if (atom == XCB_ATOM_NONE)
            return;
        const std::array<std::uint32_t, 5> hints = motifWmHints(m_buttons);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom,
                            atom, 32, std::uint32_t(hints.size()), hints.data());
        xcb_flush(connection);
    }

    TitleButtons m_buttons;
};

} // namespace

void keepWindowHints(QWidget *window, TitleButtons buttons)
{
    window->installEventFilter(new HintsKeeper(window, buttons));
}

} // namespace wtd
