#pragma once
// 8-bit text on this platform: UTF-8 where the bytes are valid UTF-8, else
// Windows-1252 (the code page the program's older files were written in).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace os {

// Decodes a whole 8-bit text: a byte-order mark decides for marked texts
// (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE); otherwise UTF-8 when the
// text is UTF-8-like (see Utf8Decoder), else Windows-1252.
QString decode8Bit(const QByteArray &bytes);

// UTF-8 in pieces, forgiving: a byte that is not part of a valid sequence becomes its
// Windows-1252 character (a stray "\xE9" in UTF-8 text reads "é"), and a sequence
// split between two pieces is kept for the next.
class Utf8Decoder {
public:
    QString operator()(QByteArrayView piece);
    // The bytes held back at the end of the text, as Windows-1252.
    QString finish();
    qint64 invalidBytes() const { return m_invalid; }
    qint64 multiByteCharacters() const { return m_multiByte; }
    qint64 bytes() const { return m_bytes; }
    // Valid UTF-8, or UTF-8 with a few stray bytes (one, or up to 1 in 1 000, and no more
    // than the characters that took several bytes): text that is worth reading as UTF-8.
    bool Utf8Like() const;

private:
    QByteArray m_tail;
    qint64 m_invalid = 0, m_multiByte = 0, m_bytes = 0;
};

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
