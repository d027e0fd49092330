#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StreamReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        QFile::remove(reg::CurrentUser().FilePath());
        reg::CurrentUser().Reload();
        QFile::remove(UtilsClass::ResellerFileName());
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        engine.Interface = QStringLiteral("Sapi5");
        engine.Language = 1033;
        voice.Engine = &engine;
    }
    std::unique_ptr<TTTSStreamObject> reader(const QByteArray &bytes, int bufferSize)
    {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++files));
        testsupport::writeFile(path, bytes);
        auto f = std::make_unique<QFile>(path);
        EXPECT_TRUE(f->open(QIODevice::ReadOnly));
        auto r = std::make_unique<TTTSStreamObject>(std::move(f), true, &voice);
        r->BufferSize = bufferSize;
        return r;
    }
    static QStringList readAll(TTTSStreamObject &r)
    {
        QStringList out;
        QString b;
        while (r.ReadTTSBuf_2(b) > 0)
            out << b;
        return out;
    }
    QTemporaryDir dir;
    int files = 0;
    std::unique_ptr<TPreferences> prefs;
    TEngineEntry engine;
    TVoiceEntry voice;
};

} // namespace

TEST_F(StreamReaderTest, AShortFileIsOneBuffer)
{
    auto r = reader("Just one sentence. And a second.", 5120);
    QString b;
    EXPECT_EQ(r->ReadTTSBuf_2(b), 32);
    EXPECT_EQ(b, QStringLiteral("Just one sentence. And a second."));
    EXPECT_TRUE(r->EndOfStream);
    EXPECT_EQ(r->ReadTTSBuf_2(b), 0);
    EXPECT_EQ(r->FirstBufferLength, 32);
    UtilsClass::CloseLog();
    EXPECT_TRUE(testsupport::readFile(UtilsClass::LogFileName()).contains("ReachedEOF(1)"));
}

TEST_F(StreamReaderTest, BuffersEndAfterASentenceAndJoinUpWhole)
{
    // Sentences of 20 characters; buffers of 50 end one character past a
    // terminator found in the lookahead.
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += "Sentence number " + QByteArray::number(100 + i) + ". ";
    auto r = reader(text, 50);
    const QStringList buffers = readAll(*r);
    EXPECT_EQ(buffers.join(QString()), QString::fromLatin1(text));
    for (int i = 0; i + 1 < buffers.size(); ++i) {
        EXPECT_TRUE(buffers[i].endsWith(u'.')) << buffers[i].toStdString();
        EXPECT_GE(buffers[i].size(), 50);
    }
}

TEST_F(StreamReaderTest, WithoutAnyBreakABufferStaysAtItsSize)
{
    // The unused lookahead opens the next buffer; the last lookahead (the
    // source ends in it) joins the last buffer.
    const QByteArray text(7000, 'x');
    auto r = reader(text, 2000);
    const QStringList buffers = readAll(*r);
    ASSERT_EQ(buffers.size(), 3);
    EXPECT_EQ(buffers[0].size(), 2000);
    EXPECT_EQ(buffers[1].size(), 2000);
    EXPECT_EQ(buffers[2].size(), 3000);
    // An exact multiple of the buffer size ends when the lookahead is empty.
    auto exact = reader(QByteArray(2048, 'y'), 1024);
    QString b;
    EXPECT_EQ(exact->ReadTTSBuf_2(b), 1024);
    EXPECT_EQ(exact->ReadTTSBuf_2(b), 1024);
    EXPECT_EQ(exact->ReadTTSBuf_2(b), 0);
}

TEST_F(StreamReaderTest, EncodingsByMarkAndContent)
{
    const QString sample = QStringLiteral("Caf\u00e9 \u201cquoted\u201d \U0001F600 end. ");
    QString longText;
    while (longText.size() < 700)
        longText += sample;
    struct Case {
        QByteArray bytes;
        bool ansi;
    } cases[] = {
        {longText.toUtf8(), true},
        {"\xEF\xBB\xBF" + longText.toUtf8(), false},
        {"\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(longText.utf16()), longText.size() * 2), false},
    };
    for (const Case &c : cases) {
        // Small buffers put multi-byte characters across every boundary.
        auto r = reader(c.bytes, 37);
        EXPECT_EQ(r->AnsiText, c.ansi);
        const QStringList buffers = readAll(*r);
        EXPECT_EQ(buffers.join(QString()), longText);
        for (const QString &b : buffers)
            EXPECT_FALSE(b.endsWith(QChar(0xD83D))) << "a surrogate pair was parted";
    }
    // Bytes that are not UTF-8 are Windows-1252.
    auto cp = reader("na\xEFve \x93quote\x94 \x80 end.", 5120);
    QString b;
    cp->ReadTTSBuf_2(b);
    EXPECT_EQ(b, QStringLiteral("na\u00efve \u201cquote\u201d \u20ac end."));
    // UTF-8 with one stray byte stays UTF-8; the stray byte reads as Windows-1252.
    const QByteArray stray = longText.toUtf8() + "na\xEFve." + longText.toUtf8();
    auto mostly = reader(stray, 37);
    EXPECT_EQ(readAll(*mostly).join(QString()), longText + QStringLiteral("na\u00efve.") + longText);
    // A NUL is a blank: nothing after it is lost.
    const QByteArray withNul = QByteArray("Before the zero.") + '\0' + QByteArray("After it. ").repeated(600);
    auto nul = reader(withNul, 5120);
    const QString all = readAll(*nul).join(QString());
    EXPECT_EQ(all.size(), withNul.size());
    EXPECT_TRUE(all.startsWith(QStringLiteral("Before the zero. After it.")));
    EXPECT_FALSE(all.contains(QChar(u'\0')));
    // A memory stream is UTF-16.
    const QString wide = QStringLiteral("Memory \u65e5\u672c text.");
    auto buf = std::make_unique<QBuffer>();
    buf->setData(QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2));
    buf->open(QIODevice::ReadOnly);
    TTTSStreamObject mem(std::move(buf), false, &voice);
    EXPECT_EQ(mem.ReadTTSBuf_2(b), wide.size());
    EXPECT_EQ(b, wide);
}

TEST(CepstralSettings, SampleRateFromTheConfigurationFile)
{
    QTemporaryDir dir;
    struct Case {
        const char *content;
        int rate;
    } cases[] = {{"x\ndefine voxsps 22050\n", 22050},
                 {"define voxsps = 22050\n", 16000},
                 {"DEFINE VOXSPS 8000\r\nother\ndefine voxsps 11025\n", 11025},
                 {"nothing here\n", 16000},
                 {"define voxsps abc\n", 16000}};
    int i = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("s%1.txt").arg(i++));
        testsupport::writeFile(path, c.content);
        EXPECT_EQ(TSpeechAPI::GetCepstralFrequencySetting(path), c.rate) << c.content;
    }
    EXPECT_EQ(TSpeechAPI::GetCepstralFrequencySetting(dir.filePath(QStringLiteral("missing"))), 16000);
}
