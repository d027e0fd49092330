#pragma once
// Reads the text of the X11 CLIPBOARD selection over a connection of its own, so that it can
// run off the GUI thread: a large copy (sent in pieces, INCR) never stops the window.

#include <QByteArray>
#include <QString>

namespace x11 {

enum class SelectionRead { Text, NoText, Failed };

// The CLIPBOARD's text as UTF-8 (UTF8_STRING). NoText when the owner offers no UTF-8 text
// or there is no owner; Failed (with `error`, and no text) when the X server cannot be reached, the owner
// stops answering for `timeoutMs`, or the text grows past `maxBytes`. Any thread.
SelectionRead ReadClipboardUtf8(QByteArray *text, QString *error, qint64 maxBytes, int timeoutMs = 5000);

} // namespace x11
