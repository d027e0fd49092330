#include "platform/desktop/X11HotKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Keysyms of the lock keys (X11/keysymdef.h).
constexpr unsigned kNumLock = 0xff7f, kScrollLock = 0xff14, kControlL = 0xffe3;
// How often the keyboard is looked at while waiting for the hotkey's keys to be let go (ms).
constexpr int kReleasePollMs = 20;

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

} // namespace

X11HotKeys::X11HotKeys(QObject *parent) : QObject(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_root = it.data->root;
    readKeyboard();
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11HotKeys::readEvents);
}

X11HotKeys::~X11HotKeys()
{
    if (!m_connection)
        return;
    ReleaseAll();
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

void X11HotKeys::readKeyboardMapping()
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> r(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr));
    m_keysyms.clear();
    m_keysymsPerKey = 0;
    if (!r)
        return;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r.get());
    m_keysymsPerKey = r->keysyms_per_keycode;
    m_keysyms.assign(syms, syms + count * m_keysymsPerKey);
}

unsigned char X11HotKeys::keycodeOf(unsigned keysym) const
{
    if (keysym >= 'A' && keysym <= 'Z')
        keysym += 'a' - 'A'; // the key of a letter carries its small letter first
    const int per = m_keysymsPerKey;
    if (per == 0)
        return 0;
    const int minKeycode = xcb_get_setup(m_connection)->min_keycode;
    for (size_t k = 0; k < m_keysyms.size() / per; ++k)
        for (int col = 0; col < per && col < 2; ++col)
            if (m_keysyms[k * per + col] == keysym)
                return uint8_t(minKeycode + k);
    return 0;
}

unsigned X11HotKeys::lockMask(unsigned keysym) const
{
    const unsigned char code = keycodeOf(keysym);
    if (!code)
        return 0;
    Reply<xcb_get_modifier_mapping_reply_t> r(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!r)
        return 0;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(r.get());
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < r->keycodes_per_modifier; ++i)
            if (codes[mod * r->keycodes_per_modifier + i] == code)
                return 1u << mod;
    return 0;
}

unsigned X11HotKeys::xModifiers(int modifiers) const
{
    unsigned m = 0;
    if (modifiers & 1)
        m |= XCB_MOD_MASK_SHIFT;
    if (modifiers & 2)
        m |= XCB_MOD_MASK_CONTROL;
    if (modifiers & 4)
        m |= XCB_MOD_MASK_1; // Alt
    return m;
}

QString X11HotKeys::grabKey(const Grabbed &g)
{
    const unsigned base = xModifiers(g.modifiers);
    std::vector<xcb_void_cookie_t> cookies;
    for (unsigned s : m_lockStates)
        cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, uint16_t(base | s), g.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    for (xcb_void_cookie_t c : cookies)
        if (Reply<xcb_generic_error_t> e{xcb_request_check(m_connection, c)})
            refused = true;
    if (refused) {
        ungrabKey(g);
        return QCoreApplication::translate("X11HotKeys", "The key combination is already used by another program");
    }
    return QString();
}

void X11HotKeys::ungrabKey(const Grabbed &g)
{
    for (unsigned s : m_lockStates)
        xcb_ungrab_key(m_connection, g.keycode, m_root, uint16_t(xModifiers(g.modifiers) | s));
    xcb_flush(m_connection);
}

QString X11HotKeys::Grab(int id, unsigned keysym, int modifiers)
{
    if (!m_connection)
        return QCoreApplication::translate("X11HotKeys", "Global hotkeys need an X11 session");
    Release(id);
    Grabbed g{keysym, modifiers, keycodeOf(keysym)};
    if (!g.keycode)
        return QCoreApplication::translate("X11HotKeys", "The keyboard has no such key");
    const QString error = grabKey(g);
    if (error.isEmpty())
        m_grabbed[id] = g;
    // Waiting for the grab's answer may have read events off the socket: they are handled
    // without waiting for the socket to say more.
    QMetaObject::invokeMethod(this, &X11HotKeys::readEvents, Qt::QueuedConnection);
    return error;
}

void X11HotKeys::Release(int id)
{
    const auto it = m_grabbed.find(id);
    if (it == m_grabbed.end())
        return;
    ungrabKey(it->second);
    m_grabbed.erase(it);
}

void X11HotKeys::ReleaseAll()
{
    while (!m_grabbed.empty())
        Release(m_grabbed.begin()->first);
}

void X11HotKeys::readKeyboard()
{
    readKeyboardMapping();
    // Every state of the lock keys, so that a hotkey works with CapsLock or NumLock on.
    const unsigned locks[] = {XCB_MOD_MASK_LOCK, lockMask(kNumLock), lockMask(kScrollLock)};
    m_lockStates = {0};
    m_lockBits = 0;
    for (unsigned lock : locks)
        if (lock && !(m_lockBits & lock)) {
            m_lockBits |= lock;
            for (size_t i = 0, n = m_lockStates.size(); i < n; ++i)
                m_lockStates.push_back(m_lockStates[i] | lock);
        }
}

void X11HotKeys::regrabAll()
{
    // A new keyboard mapping can move the keys and the lock bits: each combination is grabbed
    // again at its new key.
    for (auto &[id, g] : m_grabbed)
        ungrabKey(g);
    readKeyboard();
    for (auto &[id, g] : m_grabbed) {
        g.keycode = keycodeOf(g.keysym);
        if (g.keycode)
            grabKey(g);
    }
}

void X11HotKeys::readEvents()
{
    while (xcb_generic_event_t *raw = xcb_poll_for_event(m_connection)) {
        Reply<xcb_generic_event_t> e(raw);
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_MAPPING_NOTIFY) {
            regrabAll();
        } else if (type == XCB_KEY_PRESS) {
            const auto *k = reinterpret_cast<xcb_key_press_event_t *>(e.get());
            const unsigned state = k->state & ~m_lockBits & 0xFF;
            for (const auto &[id, g] : m_grabbed)
                if (g.keycode == k->detail && xModifiers(g.modifiers) == state) {
                    Q_EMIT pressed(id);
                    break;
                }
        }
    }
}

bool X11HotKeys::modifiersHeld() const
{
    Reply<xcb_query_pointer_reply_t> r(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    const unsigned held = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    return !r || (r->mask & held);
}

QString X11HotKeys::sendCopyKeys()
{
    const unsigned char control = keycodeOf(kControlL), c = keycodeOf('C');
    if (!control || !c)
        return QCoreApplication::translate("X11HotKeys", "The keyboard has no such key");
    const uint8_t steps[][2] = {{XCB_KEY_PRESS, control}, {XCB_KEY_PRESS, c}, {XCB_KEY_RELEASE, c}, {XCB_KEY_RELEASE, control}};
    for (const auto &s : steps) {
        const xcb_void_cookie_t cookie = xcb_test_fake_input_checked(m_connection, s[0], s[1], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        if (Reply<xcb_generic_error_t> e{xcb_request_check(m_connection, cookie)})
            return QStringLiteral("The X server does not take keystrokes from programs (XTest)");
    }
    return QString();
}

void X11HotKeys::SendCopyWhenReleased(int waitMs)
{
    if (!m_connection) {
        Q_EMIT copySent(QCoreApplication::translate("X11HotKeys", "Global hotkeys need an X11 session"));
        return;
    }
    if (!m_copyWait) {
        m_copyWait = new QTimer(this);
        m_copyWait->setInterval(kReleasePollMs);
        connect(m_copyWait, &QTimer::timeout, this, [this] {
            if (modifiersHeld() && (m_copyWaitLeft -= kReleasePollMs) > 0)
                return;
            m_copyWait->stop();
            Q_EMIT copySent(modifiersHeld()
                                ? QCoreApplication::translate("X11HotKeys", "The keys of the hotkey were not let go")
                                : sendCopyKeys());
        });
    }
    m_copyWaitLeft = waitMs;
    m_copyWait->start();
}
