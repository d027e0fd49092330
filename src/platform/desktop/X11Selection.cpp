#include "platform/desktop/X11Selection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11 {

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The next event that `wanted` accepts, waiting at most `timeoutMs` for it; null on timeout or
// a lost connection.
template <typename Pred> Reply<xcb_generic_event_t> waitFor(xcb_connection_t *c, int timeoutMs, Pred wanted)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            Reply<xcb_generic_event_t> event(e);
            if (wanted(event.get()))
                return event;
        }
        if (xcb_connection_has_error(c))
            return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
}

} // namespace

SelectionRead ReadSelectionUtf8(Selection which, QByteArray *text, QString *error, qint64 maxBytes, int timeoutMs)
{
    text->clear();
    // A text that did not arrive whole is not handed on in part.
    struct DropOnFailure {
        QByteArray *text;
        QString *error;
        ~DropOnFailure()
        {
            if (!error->isEmpty())
                text->clear();
        }
    } drop{text, error};
    error->clear();
    const QString what = which == Selection::Primary ? QCoreApplication::translate("X11Selection", "selection")
                                                     : QCoreApplication::translate("X11Selection", "clipboard");
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    struct Close {
        xcb_connection_t *c;
        ~Close() { xcb_disconnect(c); }
    } close{c};
    if (xcb_connection_has_error(c)) {
        *error = QStringLiteral("The X server cannot be reached");
        return SelectionRead::Failed;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem || !it.data) {
        *error = QStringLiteral("The X server has no screen %1").arg(screenNumber);
        return SelectionRead::Failed;
    }
    const xcb_atom_t selection = which == Selection::Primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : atom(c, "CLIPBOARD"), utf8 = atom(c, "UTF8_STRING"), incr = atom(c, "INCR"),
                     property = atom(c, "LECTAVOX_CLIPBOARD");
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_convert_selection(c, window, selection, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    Reply<xcb_generic_event_t> notify = waitFor(c, timeoutMs, [](xcb_generic_event_t *e) {
        return (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
    });
    if (!notify) {
        *error = QCoreApplication::translate("X11Selection", "The program that holds the %1 does not answer").arg(what);
        return SelectionRead::Failed;
    }
    if (reinterpret_cast<xcb_selection_notify_event_t *>(notify.get())->property == XCB_ATOM_NONE)
        return SelectionRead::NoText;

    // The whole value, or its pieces: the owner puts the next one when we delete the last.
    auto take = [&](xcb_atom_t *type) -> qint64 {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
        if (!r)
            return -1;
        *type = r->type;
        const int length = xcb_get_property_value_length(r.get());
        if (r->type != incr && length > 0)
            text->append(static_cast<const char *>(xcb_get_property_value(r.get())), length);
        return length;
    };
    // Deleting the property (as take does) is what asks for the pieces; listen before that.
    xcb_atom_t type = XCB_ATOM_NONE;
    if (take(&type) < 0) {
        *error = QCoreApplication::translate("X11Selection", "The %1's text cannot be read").arg(what);
        return SelectionRead::Failed;
    }
    xcb_flush(c);
    // UTF-8 as asked, or Latin-1 from an owner that has no other text (in one piece or many).
    auto finish = [&](xcb_atom_t textType) {
        if (textType == XCB_ATOM_STRING) {
            *text = QString::fromLatin1(*text).toUtf8();
            return SelectionRead::Text;
        }
        return textType == utf8 ? SelectionRead::Text : SelectionRead::NoText;
    };
    if (type != incr)
        return finish(type);
    xcb_atom_t pieceType = XCB_ATOM_NONE;
    for (;;) {
        Reply<xcb_generic_event_t> e = waitFor(c, timeoutMs, [&](xcb_generic_event_t *ev) {
            if ((ev->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto *p = reinterpret_cast<xcb_property_notify_event_t *>(ev);
            return p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!e) {
            *error =
                QCoreApplication::translate("X11Selection", "The program that holds the %1 stopped sending its text")
                    .arg(what);
            return SelectionRead::Failed;
        }
        const qint64 n = take(&type);
        xcb_flush(c);
        if (n < 0) {
            *error = QCoreApplication::translate("X11Selection", "The %1's text cannot be read").arg(what);
            return SelectionRead::Failed;
        }
        if (n == 0)
            return finish(pieceType);
        pieceType = type;
        if (text->size() > maxBytes) {
            *error = QCoreApplication::translate("X11Selection", "The copied text is larger than %1 MB")
                         .arg(maxBytes / 1000000);
            return SelectionRead::Failed;
        }
    }
}

} // namespace x11
