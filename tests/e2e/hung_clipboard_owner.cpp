// A hostile owner of the CLIPBOARD and PRIMARY selections, for the paste tests: it takes both,
// writes "ready" and then behaves as its mode says. A plain X client (no toolkit), so that it can
// misbehave at every step of a transfer. Runs until killed, unless the mode ends it.
//
//   never     handles no event at all: no list of targets, no data, ever
//   targets   answers the list of targets (text, RTF, HTML), then handles nothing more
//   trickle   sends the data incrementally (INCR), one 100-byte chunk 2 s after each read
//   big       sends 200 MiB of text incrementally, 256 KiB a chunk, as fast as they are read
//   dies      starts an incremental transfer, sends one chunk and exits
//   text T    answers at once with the text T (UTF8_STRING only)
//   incr T    sends the text T incrementally, 1000 bytes a chunk
//   rtf T     answers at once with the RTF T (text/rtf only)

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t *c = nullptr;
std::string mode;
std::string payload;

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

xcb_atom_t aTargets, aIncr, aUtf8, aRtf, aHtml, aClipboard;

// One incremental transfer to a requestor's property.
struct Incr
{
    xcb_window_t window;
    xcb_atom_t property;
    xcb_atom_t type;
    std::size_t sent = 0;
    std::size_t total = 0;
    bool ended = false;
    Clock::time_point due {}; // when the next chunk goes (trickle); zero: not waiting to send
};
std::vector<Incr> transfers;

void notify(const xcb_selection_request_event_t *req, xcb_atom_t property)
{
    xcb_selection_notify_event_t n {};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = req->time;
    n.requestor = req->requestor;
    n.selection = req->selection;
    n.target = req->target;
    n.property = property;
    xcb_send_event(c, false, req->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&n));
}

std::string chunkFor(Incr &t)
{
    if (mode == "trickle")
        return std::string(100, 't');
    if (mode == "big")
        return std::string(std::min<std::size_t>(256 * 1024, t.total - t.sent), 'b');
    if (mode == "dies")
        return std::string(1000, 'd');
    return payload.substr(t.sent, 1000);
}

void sendChunk(Incr &t)
{
    const std::string chunk =
        t.ended || (mode != "trickle" && t.sent >= t.total) ? std::string() : chunkFor(t);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, t.window, t.property, t.type, 8,
                        std::uint32_t(chunk.size()), chunk.data());
    t.sent += chunk.size();
    t.ended = chunk.empty();
    xcb_flush(c);
    if (mode == "dies") {
        std::puts("died");
        std::fflush(stdout);
        _exit(0);
    }
}

void answer(const xcb_selection_request_event_t *req)
{
    const xcb_atom_t property = req->property ? req->property : req->target;
    if (req->target == aTargets) {
        std::vector<xcb_atom_t> offered {aTargets};
        if (mode == "text" || mode == "incr")
            offered.push_back(aUtf8);
        else if (mode == "rtf")
            offered.push_back(aRtf);
        else
            offered.insert(offered.end(), {aRtf, aUtf8, aHtml});
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(offered.size()), offered.data());
        notify(req, property);
        xcb_flush(c);
        if (mode == "targets") {
            std::puts("targets sent");
            std::fflush(stdout);
            for (;;)
                pause();
        }
        return;
    }
    const bool known = req->target == aUtf8 || req->target == aRtf || req->target == aHtml;
    if (!known) {
        notify(req, XCB_ATOM_NONE);
        xcb_flush(c);
        return;
    }
    if (mode == "text" || mode == "rtf") {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, req->target, 8,
                            std::uint32_t(payload.size()), payload.data());
        notify(req, property);
        xcb_flush(c);
        return;
    }
    // Incremental: the lower bound first; each delete of the property asks for the next chunk.
    Incr t {req->requestor, property, req->target};
    t.total = mode == "big" ? std::size_t(200) << 20 : payload.size();
    const std::uint32_t bound = mode == "incr" ? std::uint32_t(payload.size()) : 4096;
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, req->requestor, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, aIncr, 32, 1, &bound);
    notify(req, property);
    xcb_flush(c);
    transfers.push_back(t);
}

void deleted(const xcb_property_notify_event_t *e)
{
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        if (it->window != e->window || it->property != e->atom)
            continue;
        if (it->ended) {
            transfers.erase(it);
        } else if (mode == "trickle") {
            it->due = Clock::now() + std::chrono::seconds(2);
        } else {
            sendChunk(*it);
        }
        return;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MODE [DATA]\n", argv[0]);
        return 2;
    }
    mode = argv[1];
    payload = argc > 2 ? argv[2] : "";
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    aTargets = atom("TARGETS");
    aIncr = atom("INCR");
    aUtf8 = atom("UTF8_STRING");
    aRtf = atom("text/rtf");
    aHtml = atom("text/html");
    aClipboard = atom("CLIPBOARD");
    for (const xcb_atom_t selection : {aClipboard, xcb_atom_t(XCB_ATOM_PRIMARY)}) {
        xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t *r =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const bool owns = r && r->owner == window;
        std::free(r);
        if (!owns)
            return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    if (mode == "never") {
        for (;;)
            pause();
    }
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            switch (e->response_type & 0x7f) {
            case XCB_SELECTION_REQUEST:
                answer(reinterpret_cast<xcb_selection_request_event_t *>(e));
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
                if (p->state == XCB_PROPERTY_DELETE)
                    deleted(p);
                break;
            }
            default:
                break;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c))
            return 1;
        int timeout = -1;
        const Clock::time_point now = Clock::now();
        for (Incr &t : transfers) {
            if (t.due == Clock::time_point {})
                continue;
            if (t.due <= now) {
                t.due = {};
                sendChunk(t);
                continue;
            }
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.due - now);
            timeout = timeout < 0 ? int(ms.count()) + 1 : std::min(timeout, int(ms.count()) + 1);
        }
        pollfd fd {xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, timeout);
    }
}
