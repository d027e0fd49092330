#include "gui/ClipboardWatcher.h"

#include "platform/desktop/X11Selection.h"
#include "util/UtilsClass.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

#include <array>

namespace {

const std::array<uint32_t, 256> &crcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

const QString kPasswordHint = QStringLiteral("x-kde-passwordManagerHint");

} // namespace

ClipboardWatcher::ClipboardWatcher(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &ClipboardWatcher::settle);
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            changed();
    });
}

uint32_t ClipboardWatcher::Crc32(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QByteArray bytes = text.toUtf8();
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = crcTable()[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool ClipboardWatcher::IsSecret(const QMimeData *data)
{
    return data && data->hasFormat(kPasswordHint) && data->data(kPasswordHint).trimmed() == "secret";
}

void ClipboardWatcher::SetWatching(bool on)
{
    if (on && !m_watching)
        m_lastCrc = 0;
    m_watching = on;
}

void ClipboardWatcher::Clear()
{
    // Taking the clipboard with nothing in it (clearing gives up only a clipboard we own).
    QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Clipboard);
}

void ClipboardWatcher::changed()
{
    UtilsClass::LogMessage("Received clipboard change");
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard()) {
        const QMimeData *ours = clipboard->mimeData(QClipboard::Clipboard);
        m_putCrc = ours && ours->hasText() ? Crc32(ours->text()) : 0;
    }
    // A clipboard manager answers a change with its own copies of it: the burst is waited
    // out, and the clipboard read once when it has settled.
    m_settle.start();
}

void ClipboardWatcher::settle()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const bool ours = clipboard->ownsClipboard();
    const Pending pending = m_pending;
    if (ours || (pending == Pending::None && !m_watching)) {
        ++m_examined;
        return;
    }
    m_pending = Pending::None;
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (IsSecret(data)) {
        UtilsClass::LogMessage("Clipboard data marked secret was left alone");
        ++m_examined;
        return;
    }
    // Only text is taken; an image or a list of files (which file managers offer as text too)
    // is not.
    if (!data || !data->hasText() || data->hasUrls()) {
        deliver(pending, QString(), 0);
        return;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const QString text = data->text();
        deliver(pending, text, Crc32(text));
        return;
    }
    // On X11 the text is read over a connection of its own, off this thread: a large copy
    // comes in pieces, and the window goes on meanwhile. A newer change makes it stale.
    readOffThread(false, [this, pending](const QString &text, uint32_t crc, bool fallBack) {
        // An owner that offers no UTF-8 text is read the older ways.
        if (fallBack) {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
            const QString old = data && data->hasText() ? data->text() : QString();
            deliver(pending, old, Crc32(old));
            return;
        }
        deliver(pending, text, crc);
    });
}

void ClipboardWatcher::ReadSelection(Pending p)
{
    m_selectionPending = p;
    auto done = [this](const QString &text) {
        const Pending pending = std::exchange(m_selectionPending, Pending::None);
        deliver(pending, text, 0, false);
    };
    // The text as Qt reads it: off X11, and from an owner that offers no UTF-8 text.
    auto qtText = [] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        return data && data->hasText() && !IsSecret(data) ? data->text() : QString();
    };
    if (IsSecret(QGuiApplication::clipboard()->mimeData(QClipboard::Selection))) {
        QMetaObject::invokeMethod(this, [done] { done(QString()); }, Qt::QueuedConnection);
        return;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QMetaObject::invokeMethod(this, [done, text = qtText()] { done(text); }, Qt::QueuedConnection);
        return;
    }
    readOffThread(true, [done, qtText](const QString &text, uint32_t, bool fallBack) { done(fallBack ? qtText() : text); });
}

void ClipboardWatcher::readOffThread(bool primary, std::function<void(const QString &, uint32_t, bool)> done)
{
    int &counter = primary ? m_selectionReads : m_reads;
    const int read = ++counter;
    QPointer<ClipboardWatcher> self(this);
    QThreadPool::globalInstance()->start([self, read, primary, done = std::move(done)] {
        QByteArray bytes;
        QString error;
        const x11::SelectionRead how = x11::ReadSelectionUtf8(primary ? x11::Selection::Primary : x11::Selection::Clipboard,
                                                              &bytes, &error, kMaxBytes);
        QString text = how == x11::SelectionRead::Text ? QString::fromUtf8(bytes) : QString();
        const uint32_t crc = Crc32(text); // here, not on the window's thread: a copy can be large
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, read, primary, how, text = std::move(text), crc, error, done] {
                if (!self || read != (primary ? self->m_selectionReads : self->m_reads))
                    return;
                if (how == x11::SelectionRead::Failed)
                    UtilsClass::LogMessageW(QStringLiteral("The %1 could not be read: ").arg(primary ? QStringLiteral("selection") : QStringLiteral("clipboard")) + error);
                done(text, crc, how == x11::SelectionRead::NoText);
            },
            Qt::QueuedConnection);
    });
}

void ClipboardWatcher::deliver(Pending pending, QString text, uint32_t crc, bool onClipboard)
{
    ++m_examined;
    // NULs, which some programs leave at the end, go.
    if (text.contains(QChar(0))) {
        text.remove(QChar(0));
        crc = Crc32(text);
    }
    if (pending != Pending::None) {
        Q_EMIT pendingText(pending, text, onClipboard);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    if (crc == m_putCrc) {
        UtilsClass::LogMessage("The clipboard holds the text this program put there");
        return;
    }
    if (m_ignoreDuplicates && crc == m_lastCrc) {
        UtilsClass::LogMessage("Duplicate clipboard crc was received");
        return;
    }
    m_deliveredCrc = crc;
    Q_EMIT textCopied(text);
}
