#pragma once
// Reads the text of an X11 selection (CLIPBOARD, or PRIMARY: the text selected in the program
// in front) over a connection of its own, so that it can run off the GUI thread: a large copy
// (sent in pieces, INCR) never stops the window.

#include <QByteArray>
#include <QString>

namespace x11 {

enum class SelectionRead { Text, NoText, Failed };
enum class Selection { Clipboard, Primary };

// The selection's text as UTF-8: asked for as UTF8_STRING, and converted when the owner answers
// with Latin-1 (STRING) as older programs do. NoText when the owner gives text of another kind
// or there is no owner; Failed (with `error`, and no text) when the X server cannot be reached, the owner
// stops answering for `timeoutMs`, or the text grows past `maxBytes`. Any thread.
SelectionRead ReadSelectionUtf8(Selection which, QByteArray *text, QString *error, qint64 maxBytes, int timeoutMs = 5000);
inline SelectionRead ReadClipboardUtf8(QByteArray *text, QString *error, qint64 maxBytes, int timeoutMs = 5000)
{
    return ReadSelectionUtf8(Selection::Clipboard, text, error, maxBytes, timeoutMs);
}

} // namespace x11
