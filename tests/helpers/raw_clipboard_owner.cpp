// A clipboard owner that speaks the selection protocol itself, for what a well-behaved
// program never does: it serves the bytes of a file exactly as they are (invalid UTF-8
// included) as UTF8_STRING, in pieces of --chunk bytes (INCR) when the file is larger, and with
// --die-after K it exits after sending K pieces, in the middle of the transfer. With --latin1
// it has only Latin-1 text, as older programs do, and serves it as STRING whatever text it
// is asked for.
//   raw_clipboard_owner [--chunk N] [--die-after K] [--latin1] FILE
// Prints "ready" once it owns the CLIPBOARD selection; ends when another program takes it.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// One transfer in pieces: to whom, into which property, how far.
struct Transfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    size_t sent = 0;
    int pieces = 0;
    bool done = true;
};

} // namespace

int main(int argc, char **argv)
{
    size_t chunk = 64 * 1024;
    int dieAfter = -1;
    bool latin1 = false;
    const char *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--chunk") && i + 1 < argc)
            chunk = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--die-after") && i + 1 < argc)
            dieAfter = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--latin1"))
            latin1 = true;
        else
            path = argv[i];
    }
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!path || !in) {
        std::fprintf(stderr, "usage: raw_clipboard_owner [--chunk N] [--die-after K] [--latin1] FILE\n");
        return 2;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD"), targets = atom(c, "TARGETS"), utf8 = atom(c, "UTF8_STRING"),
                     incr = atom(c, "INCR");
    const xcb_atom_t served = latin1 ? xcb_atom_t(XCB_ATOM_STRING) : utf8;
    auto asked = [&](xcb_atom_t target) { return target == utf8 || (latin1 && target == XCB_ATOM_STRING); };
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const bool owns = owner && owner->owner == window;
    std::free(owner);
    if (!owns) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    Transfer transfer;
    auto sendPiece = [&] {
        const size_t n = std::min(chunk, data.size() - transfer.sent);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, served, 8, uint32_t(n),
                            data.data() + transfer.sent);
        transfer.sent += n;
        ++transfer.pieces;
        if (n == 0) // the empty piece ends it
            transfer.done = true;
        xcb_flush(c);
        if (dieAfter >= 0 && transfer.pieces >= dieAfter)
            std::_Exit(0);
    };
    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(e);
            break;
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
            if (!transfer.done && p->window == transfer.requestor && p->atom == transfer.property &&
                p->state == XCB_PROPERTY_DELETE)
                sendPiece();
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto *r = reinterpret_cast<xcb_selection_request_event_t *>(e);
            xcb_selection_notify_event_t reply{};
            reply.response_type = XCB_SELECTION_NOTIFY;
            reply.time = r->time;
            reply.requestor = r->requestor;
            reply.selection = r->selection;
            reply.target = r->target;
            reply.property = r->property ? r->property : r->target;
            if (r->target == targets) {
                const xcb_atom_t offered[] = {targets, served};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, reply.property, XCB_ATOM_ATOM, 32, 2, offered);
            } else if (asked(r->target) && data.size() <= chunk) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, reply.property, served, 8, uint32_t(data.size()),
                                    data.data());
            } else if (asked(r->target)) {
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, r->requestor, XCB_CW_EVENT_MASK, &events);
                const uint32_t size = uint32_t(data.size());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, reply.property, incr, 32, 1, &size);
                transfer = Transfer{r->requestor, reply.property, 0, 0, false};
            } else {
                reply.property = XCB_NONE;
            }
            xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&reply));
            xcb_flush(c);
        }
        std::free(e);
    }
    xcb_disconnect(c);
    return 0;
}
