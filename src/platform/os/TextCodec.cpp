#include "platform/os/TextCodec.h"

#include <QStringDecoder>

#include <algorithm>

namespace os {

namespace {
// Characters of the bytes 0x80..0x9F in Windows-1252; 0 marks the five
// undefined bytes, which decode to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character of one Windows-1252 byte.
QChar cp1252(uchar b) { return QChar(b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : char16_t(b)); }
} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString s = dec(bytes);
    return !dec.hasError();
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = cp1252(static_cast<unsigned char>(bytes[i]));
    return out;
}

unsigned char toWindows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c && c != 0)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

QByteArray projectTo8Bit(const QString &text, char placeholder)
{
    QByteArray out;
    out.resize(text.size());
    char *d = out.data();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            d[i] = static_cast<char>(c);
            continue;
        }
        unsigned char b = toWindows1252Byte(c);
        if (b == 0 && c <= 0xFF)
            b = static_cast<unsigned char>(c);
        d[i] = b ? static_cast<char>(b) : placeholder;
    }
    return out;
}

QString decode8Bit(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    Utf8Decoder dec;
    QString s = dec(bytes);
    s += dec.finish();
    return dec.Utf8Like() ? s : fromWindows1252(bytes);
}

namespace {
// The length of the valid UTF-8 sequence at p (1 to 4) with its code point, 0 when the
// bytes there are no valid sequence, -1 when they start one that the n bytes do not finish.
int sequenceAt(const uchar *p, qsizetype n, char32_t *cp)
{
    const uchar b0 = p[0];
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    int length;
    char32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (i >= n)
            return -1;
        const uchar b = p[i];
        if ((b & 0xC0) != 0x80)
            return 0;
        // No overlong forms, no surrogates, nothing above U+10FFFF.
        if (i == 1 && ((b0 == 0xE0 && b < 0xA0) || (b0 == 0xED && b > 0x9F) || (b0 == 0xF0 && b < 0x90) ||
                       (b0 == 0xF4 && b > 0x8F)))
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    *cp = c;
    return length;
}

} // namespace

QString Utf8Decoder::operator()(QByteArrayView piece)
{
    m_bytes += piece.size();
    QByteArray joined;
    if (!m_tail.isEmpty()) {
        joined = m_tail + piece.toByteArray();
        piece = joined;
        m_tail.clear();
    }
    const auto *p = reinterpret_cast<const uchar *>(piece.data());
    const qsizetype n = piece.size();
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) { // the common case, byte by byte
            out += QChar(char16_t(p[i++]));
            continue;
        }
        char32_t cp = 0;
        const int length = sequenceAt(p + i, n - i, &cp);
        if (length < 0) {
            m_tail = QByteArray(reinterpret_cast<const char *>(p + i), n - i);
            break;
        }
        if (length == 0) {
            out += cp1252(p[i++]);
            ++m_invalid;
            continue;
        }
        out += QChar::fromUcs4(cp);
        ++m_multiByte;
        i += length;
    }
    return out;
}

QString Utf8Decoder::finish()
{
    QString out;
    for (const char b : std::as_const(m_tail))
        out += cp1252(uchar(b));
    m_invalid += m_tail.size();
    m_tail.clear();
    return out;
}

bool Utf8Decoder::Utf8Like() const
{
    return m_invalid == 0 || (m_invalid <= std::max<qint64>(1, m_bytes / 1000) && m_multiByte >= m_invalid);
}

} // namespace os
