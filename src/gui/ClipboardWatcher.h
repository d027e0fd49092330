#pragma once
// Watches the desktop's clipboard (the CLIPBOARD selection) and hands on the texts other
// programs copy: our own copies (and their echoes from a clipboard manager) are left out, a burst of changes from a clipboard manager
// counts once, the text is read once per change, a text equal to the last one taken is
// dropped, and data a password manager marks as secret is never read.

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

class QMimeData;

class ClipboardWatcher : public QObject {
    Q_OBJECT
public:
    // What the next change is for: the watcher proper, or a hotkey that made the program in
    // front copy its selection.
    enum class Pending { None, Import, Speak, Proofread };

    explicit ClipboardWatcher(QObject *parent = nullptr);

    // The standard CRC-32 (IEEE 802.3) of the text's UTF-8 bytes; 0 for an empty text.
    static uint32_t Crc32(const QString &text);
    // True for data a password manager marked as secret.
    static bool IsSecret(const QMimeData *data);

    // Watching on or off (a pending hotkey change is handed on either way). Turning it on
    // forgets the last text taken, so the same text is taken again.
    void SetWatching(bool on);
    bool Watching() const { return m_watching; }
    // Duplicates of the last text taken are dropped while on.
    void SetIgnoreDuplicates(bool on) { m_ignoreDuplicates = on; }
    // The next change of the clipboard is for `p` (the program in front was asked to copy).
    void SetPending(Pending p) { m_pending = p; }
    // What a hotkey waits for: the clipboard's next change, or the selection being read.
    Pending PendingKind() const { return m_pending != Pending::None ? m_pending : m_selectionPending; }
    // Reads the text selected in the program in front (the PRIMARY selection) for `p`; it
    // comes as pendingText, empty when nothing is selected.
    void ReadSelection(Pending p);
    // The caller took the text last handed on by textCopied (an article was made or
    // extended): its duplicates are dropped from now on.
    void NoteTaken() { m_lastCrc = m_deliveredCrc; }
    // Empties the clipboard (ours from then on, so the change is not taken).
    void Clear();

    // How many settled changes were looked at so far (ours and secrets included; a text once
    // it was read).
    int Examined() const { return m_examined; }

    // How long a burst of changes is waited out before the clipboard is read (ms).
    static constexpr int kSettleMs = 100;
    // Larger copies are not taken.
    static constexpr qint64 kMaxBytes = 512LL * 1024 * 1024;

Q_SIGNALS:
    // Another program copied a text (not blank, not a duplicate, not secret) while watching.
    void textCopied(const QString &text);
    // The text a hotkey asked for, possibly empty: from the clipboard (`onClipboard`, the copy
    // the program in front was asked for) or from the selection.
    void pendingText(ClipboardWatcher::Pending kind, const QString &text, bool onClipboard);

private:
    void changed();
    void settle();
    // Hands a read text on (or drops it) by the pending request and the duplicate filter.
    void deliver(Pending pending, QString text, uint32_t crc, bool onClipboard = true);
    // Reads the selection on X11, off this thread; `done` gets its text and the text's CRC on
    // this thread unless a newer read of the same kind began meanwhile (`fallBack`: the owner
    // offers no UTF-8 text).
    void readOffThread(bool primary, std::function<void(const QString &text, uint32_t crc, bool fallBack)> done);

    QTimer m_settle;
    bool m_watching = false;
    bool m_ignoreDuplicates = true;
    // The text we last put on the clipboard: a clipboard manager that takes it over right
    // away offers it again as another program's.
    uint32_t m_putCrc = 0;
    Pending m_pending = Pending::None;
    Pending m_selectionPending = Pending::None;
    int m_selectionReads = 0;
    uint32_t m_lastCrc = 0;
    int m_examined = 0;
    int m_reads = 0;
    uint32_t m_deliveredCrc = 0;
};
