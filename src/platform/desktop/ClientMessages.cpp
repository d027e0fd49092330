#include "platform/desktop/ClientMessages.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

xcb_atom_t messageAtom(xcb_connection_t *c)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(kMessageAtom)), kMessageAtom);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

bool PostClientMessage(quint32 window, quint32 message, quint32 wParam, quint32 lParam)
{
    if (window == 0)
        return false;
    // A connection of our own, so that an error never reaches the toolkit's.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    bool ok = false;
    const xcb_atom_t atom = messageAtom(c);
    if (atom != XCB_ATOM_NONE) {
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = atom;
        ev.data.data32[0] = message;
        ev.data.data32[1] = wParam;
        ev.data.data32[2] = lParam;
        const xcb_void_cookie_t cookie =
            xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
        xcb_generic_error_t *error = xcb_request_check(c, cookie);
        ok = error == nullptr;
        std::free(error);
    }
    xcb_disconnect(c);
    return ok;
}

bool ReadClientMessage(const void *xcbEvent, quint32 *message, quint32 *wParam, quint32 *lParam)
{
    const auto *ev = static_cast<const xcb_generic_event_t *>(xcbEvent);
    if (!ev || (ev->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *cm = reinterpret_cast<const xcb_client_message_event_t *>(ev);
    if (cm->format != 32)
        return false;
    // The atom is looked up once per process on a connection of our own.
    static const xcb_atom_t atom = [] {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        xcb_atom_t a = XCB_ATOM_NONE;
        if (c && !xcb_connection_has_error(c))
            a = messageAtom(c);
        if (c)
            xcb_disconnect(c);
        return a;
    }();
    if (atom == XCB_ATOM_NONE || cm->type != atom)
        return false;
    *message = cm->data.data32[0];
    *wParam = cm->data.data32[1];
    *lParam = cm->data.data32[2];
    return true;
}

} // namespace desktop
