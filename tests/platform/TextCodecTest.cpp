#include "TestSupport.h"

#include "platform/os/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, UnmarkedTextIsUtf8WhenItLooksLikeUtf8)
{
    const QByteArray prose = QByteArray("Plain words of a long letter. ").repeated(100); // 3 000 bytes
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"valid UTF-8", "Caf\xC3\xA9 na\xC3\xAFve", QStringLiteral("Caf\u00e9 na\u00efve")},
        {"Windows-1252", "Caf\xE9 \x93quoted\x94 \x80", QStringLiteral("Caf\u00e9 \u201cquoted\u201d \u20ac")},
        {"UTF-8 with one stray byte", "Caf\xC3\xA9 " + prose + "na\xEFve", QStringLiteral("Caf\u00e9 ") + QString::fromLatin1(prose) + QStringLiteral("na\u00efve")},
        {"a stray byte without any UTF-8", prose + "na\xEFve", QString::fromLatin1(prose) + QStringLiteral("na\u00efve")},
        {"many stray bytes", "Caf\xC3\xA9 \xE9\xE9\xE9 " + prose, QStringLiteral("Caf\u00c3\u00a9 \u00e9\u00e9\u00e9 ") + QString::fromLatin1(prose)},
        {"a sequence cut at the end", "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9 " + prose + "\xE2\x80",
         QStringLiteral("Caf\u00e9 \u00e9t\u00e9 ") + QString::fromLatin1(prose) + QStringLiteral("\u00e2\u20ac")},
        {"marked UTF-16", QByteArray("\xFF\xFE" "A\0\xE9\0", 6), QStringLiteral("A\u00e9")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(os::decode8Bit(c.bytes), c.text) << c.what;
}

TEST(TextCodec, TheUtf8DecoderKeepsSequencesSplitBetweenPieces)
{
    const QByteArray bytes = QStringLiteral("\u00e9\u201c\U0001F600x").toUtf8();
    // Every way of cutting the bytes in two gives the same text.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        os::Utf8Decoder d;
        QString text = d(QByteArrayView(bytes).first(cut));
        text += d(QByteArrayView(bytes).sliced(cut));
        text += d.finish();
        EXPECT_EQ(text, QStringLiteral("\u00e9\u201c\U0001F600x")) << cut;
        EXPECT_EQ(d.invalidBytes(), 0) << cut;
    }
}
