#pragma once
// Global hotkeys on X11: key combinations grabbed on the root window over a connection of our
// own, so that they reach us whichever program is in front. Each combination is grabbed with
// every state of CapsLock, NumLock and ScrollLock, and grabbed again when the keyboard
// mapping changes. A combination another program holds is reported, never silently lost.

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTimer;
struct xcb_connection_t;

class X11HotKeys : public QObject {
    Q_OBJECT
public:
    explicit X11HotKeys(QObject *parent = nullptr);
    ~X11HotKeys() override;

    // False when there is no X server to grab on (a Wayland session without X11).
    bool Available() const { return m_connection != nullptr; }
    // Grabs `keysym` (an X keysym such as XK_F5) with `modifiers` (hotkeys::Modifier bits)
    // for `id`, replacing what `id` had. Empty on success, else why not (another program
    // holds the combination, or the keyboard has no such key).
    QString Grab(int id, unsigned keysym, int modifiers);
    void Release(int id);
    void ReleaseAll();

    // Presses Ctrl+C for the program in front (through XTest) once no Shift, Ctrl, Alt or
    // Super key is held any more, so that the keys of the hotkey still held do not turn it
    // into another combination. Gives up after `waitMs`; copySent tells how it went.
    void SendCopyWhenReleased(int waitMs = 3000);

Q_SIGNALS:
    void pressed(int id);
    // The Ctrl+C of SendCopyWhenReleased went out (empty) or why it did not.
    void copySent(const QString &error);

private:
    struct Grabbed {
        unsigned keysym = 0;
        int modifiers = 0;
        unsigned char keycode = 0;
    };
    void readEvents();
    unsigned char keycodeOf(unsigned keysym) const;
    unsigned lockMask(unsigned keysym) const; // the modifier bit that a lock key sets
    QString grabKey(const Grabbed &g);
    void ungrabKey(const Grabbed &g);
    unsigned xModifiers(int modifiers) const;
    void regrabAll();
    // The keyboard mapping (read again on a new one), then the lock-key bits of the modifier
    // map and their combinations (with none first).
    void readKeyboard();
    void readKeyboardMapping();
    bool modifiersHeld() const;
    QString sendCopyKeys();

    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, Grabbed> m_grabbed;
    std::vector<unsigned> m_lockStates{0};
    std::vector<unsigned> m_keysyms; // keysyms_per_key per keycode from the lowest
    int m_keysymsPerKey = 0;
    unsigned m_lockBits = 0;
    QTimer *m_copyWait = nullptr;
    int m_copyWaitLeft = 0;
};
