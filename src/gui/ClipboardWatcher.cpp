#include "gui/ClipboardWatcher.h"

#include "util/UtilsClass.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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
    m_ignoreNext = true;
    // Taking the clipboard with nothing in it (clearing gives up only a clipboard we own).
    QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Clipboard);
}

void ClipboardWatcher::changed()
{
    UtilsClass::LogMessage("Received clipboard change");
    // A clipboard manager answers a change with its own copies of it: the burst is waited
    // out, and the clipboard read once when it has settled.
    m_settle.start();
}

void ClipboardWatcher::settle()
{
    ++m_examined;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const bool ours = clipboard->ownsClipboard() || m_ignoreNext;
    m_ignoreNext = false;
    if (ours)
        return;
    const Pending pending = m_pending;
    if (pending == Pending::None && !m_watching)
        return;
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (IsSecret(data)) {
        UtilsClass::LogMessage("Clipboard data marked secret was left alone");
        return;
    }
    // Only text is taken; an image or a list of files (which file managers offer as text too)
    // is not. NULs, which some programs leave at the end, go.
    QString text = data && data->hasText() && !data->hasUrls() ? data->text() : QString();
    text.remove(QChar(0));
    if (pending != Pending::None) {
        m_pending = Pending::None;
        Q_EMIT pendingText(pending, text);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    if (m_ignoreDuplicates && Crc32(text) == m_lastCrc) {
        UtilsClass::LogMessage("Duplicate clipboard crc was received");
        return;
    }
    Q_EMIT textCopied(text);
}
