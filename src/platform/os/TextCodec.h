#pragma once
// 8-bit text on this platform: UTF-8 where the bytes are valid UTF-8, else
// Windows-1252 (the code page the program's older files were written in).

#include <QByteArray>
#include <QString>

namespace os {

// Decodes a whole 8-bit text: a byte-order mark decides for marked texts
// (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE); otherwise UTF-8 when the
// whole text is valid UTF-8, else Windows-1252.
QString decode8Bit(const QByteArray &bytes);

// True when every byte sequence of the text is valid UTF-8.
bool isValidUtf8(const QByteArray &bytes);

QString fromWindows1252(const QByteArray &bytes);

// The Windows-1252 byte of a character, or 0 when it has none.
unsigned char toWindows1252Byte(char16_t c);

// One byte per UTF-16 code unit: the Windows-1252 byte where the character
// has one, the Latin-1 byte for other characters up to 255, else
// `placeholder`. Offsets in the result equal offsets in the text.
QByteArray projectTo8Bit(const QString &text, char placeholder = '\x1a');

} // namespace os
