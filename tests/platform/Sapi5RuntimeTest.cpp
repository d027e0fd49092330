#include "TestSupport.h"

#include "platform/os/Exception.h"
#include "platform/registry/Registry.h"
#include "platform/sapi5/SapiXml.h"
#include "platform/sapi5/SpFileStream.h"
#include "platform/sapi5/SpMMAudioOut.h"
#include "platform/sapi5/SpObjectTokenCategory.h"
#include "platform/sapi5/SpVoice.h"
#include "platform/sapi5/UserLexicon.h"

#include <QElapsedTimer>
#include <cmath>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace sapi5;

namespace {

struct Recorded {
    QString kind;
    qsizetype pos = 0;
    qsizetype len = 0;
    QString name;
    qint64 streamPos = 0;
    qint64 atMs = 0;
};

// Records a voice's events.
struct Recorder {
    QList<Recorded> events;
    QElapsedTimer clock;
    int ends = 0;
    explicit Recorder(SpVoice &v)
    {
        clock.start();
        v.OnWord = [this](quint32, qint64 sp, qsizetype p, qsizetype l) {
            events << Recorded{QStringLiteral("word"), p, l, {}, sp, clock.elapsed()};
        };
        v.OnBookmark = [this](quint32, qint64 sp, const QString &n, int) {
            events << Recorded{QStringLiteral("mark"), 0, 0, n, sp, clock.elapsed()};
        };
        v.OnEndStream = [this](quint32, qint64 sp) {
            events << Recorded{QStringLiteral("end"), 0, 0, {}, sp, clock.elapsed()};
            ++ends;
        };
    }
    QList<Recorded> words() const
    {
        QList<Recorded> w;
        for (const Recorded &r : events)
            if (r.kind == QLatin1String("word"))
                w << r;
        return w;
    }
    bool waitEnds(int n, int ms = 20000) { return QTest::qWaitFor([&] { return ends >= n; }, ms); }
};

SpObjectTokenPtr voiceNamed(const QString &name)
{
    for (const SpObjectTokenPtr &t : VoiceTokens())
        if (t->GetAttribute(QStringLiteral("Name")) == name)
            return t;
    return nullptr;
}

struct WavInfo {
    int channels = 0, rate = 0, bits = 0;
    quint32 dataBytes = 0;
    qint64 fileBytes = 0;
};

WavInfo readWav(const QString &path)
{
    const QByteArray d = testsupport::readFile(path);
    WavInfo w;
    w.fileBytes = d.size();
    if (d.size() < 44 || !d.startsWith("RIFF") || d.mid(8, 8) != "WAVEfmt " || d.mid(36, 4) != "data")
        return w;
    auto u16 = [&](int o) { return quint8(d[o]) | quint8(d[o + 1]) << 8; };
    auto u32 = [&](int o) { return quint32(u16(o)) | quint32(u16(o + 2)) << 16; };
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    w.bits = u16(34);
    w.dataBytes = u32(40);
    return w;
}

// Renders a text into a wave file of a format; returns the recorder's events.
QList<Recorded> renderToFile(const QString &text, int flags, const QString &path, int format = 22,
                             const QString &voice = QStringLiteral("English (America)"))
{
    SpVoice v;
    v.SetVoice(voiceNamed(voice));
    SpFileStream file;
    file.SetFormatType(format);
    file.Open(path);
    v.SetAudioOutputStream(&file);
    Recorder r(v);
    v.Speak(text, flags | SVSFlagsAsync);
    EXPECT_TRUE(r.waitEnds(1));
    file.Close();
    return r.events;
}

} // namespace

TEST(SapiXmlParse, RunsKeepTheirPlaceInTheMarkup)
{
    const QString text = QStringLiteral("Hi <rate speed=\"2\">caf&amp;e</rate><silence msec=\"300\"/>x<bookmark mark=\"b\"/>");
    const ParsedSpeech p = ParseSpeech(text, true, SpeechState(), nullptr);
    ASSERT_EQ(p.items.size(), 5);
    EXPECT_EQ(p.items[0].text, QStringLiteral("Hi "));
    EXPECT_EQ(p.items[1].text, QStringLiteral("caf&e"));
    EXPECT_EQ(p.items[1].state.rate, 2);
    EXPECT_EQ(p.items[1].SourceIndex(0), text.indexOf(QLatin1String("caf")));
    EXPECT_EQ(p.items[1].SourceIndex(4), text.indexOf(QLatin1String("e</rate>")));
    EXPECT_EQ(p.items[2].kind, SpeechItem::Silence);
    EXPECT_EQ(p.items[2].msec, 300);
    EXPECT_EQ(p.items[3].text, QStringLiteral("x"));
    EXPECT_EQ(p.items[3].state.rate, 0);
    EXPECT_EQ(p.items[4].kind, SpeechItem::Bookmark);
    EXPECT_EQ(p.items[4].text, QStringLiteral("b"));

    // Tags that change nothing keep one run; its positions jump over them.
    const QString t2 = QStringLiteral("one <context id=\"x\">two</context> three");
    const ParsedSpeech q = ParseSpeech(t2, true, SpeechState(), nullptr);
    ASSERT_EQ(q.items.size(), 1);
    EXPECT_EQ(q.items[0].text, QStringLiteral("one two three"));
    EXPECT_EQ(q.items[0].SourceIndex(4), t2.indexOf(QLatin1String("two")));
    EXPECT_EQ(q.items[0].SourceIndex(8), t2.indexOf(QLatin1String("three")));

    // Empty settings elements persist as the final state.
    const ParsedSpeech s = ParseSpeech(QStringLiteral("<PITCH ABSMIDDLE=\"3\"/><RATE ABSSPEED=\"-4\"/>"), true,
                                       SpeechState(), nullptr);
    EXPECT_TRUE(s.items.isEmpty());
    EXPECT_EQ(s.finalState.pitch, 3);
    EXPECT_EQ(s.finalState.rate, -4);
    EXPECT_EQ(SapiPhonesToEngine(QStringLiteral("h eh 1 l ow")), QStringLiteral("h|'E|l|oU"));
}

TEST(SapiXmlParse, ExtremeNumbersAreClampedNotWrapped)
{
    // Fixtures: a speed at the int limit raised on a fast rate must stay the fastest.
    const ParsedSpeech fast = ParseSpeech(QString::fromUtf8(testsupport::readFile(testsupport::fixture("sapixml-rate-int-overflow.xml"))),
                                          true, SpeechState(), nullptr);
    ASSERT_EQ(fast.items.size(), 1);
    EXPECT_EQ(fast.items[0].state.rate, kMaxRate);
    const struct {
        const char *markup;
        int rate, pitch, volume;
    } cases[] = {{"<rate speed='1e300'>a</rate>", kMaxRate, 0, 100},
                 {"<rate speed='-1e300'>a</rate>", kMinRate, 0, 100},
                 {"<rate absspeed='-99999999999999999999'>a</rate>", kMinRate, 0, 100},
                 {"<rate absspeed='11'>a</rate>", kMaxRate, 0, 100}, // just past the engine's range
                 {"<rate absspeed='-11'>a</rate>", kMinRate, 0, 100},
                 {"<pitch absmiddle='11'>a</pitch>", 0, kMaxPitch, 100},
                 {"<pitch absmiddle='-25'>a</pitch>", 0, kMinPitch, 100},
                 {"<pitch middle='2.9'>a</pitch>", 0, 2, 100},
                 {"<volume level='-1e20'>a</volume>", 0, 0, 0},
                 {"<volume level='1e20'>a</volume>", 0, 0, 100}};
    for (const auto &c : cases) {
        const ParsedSpeech p = ParseSpeech(QString::fromUtf8(c.markup), true, SpeechState(), nullptr);
        ASSERT_EQ(p.items.size(), 1) << c.markup;
        EXPECT_EQ(p.items[0].state.rate, c.rate) << c.markup;
        EXPECT_EQ(p.items[0].state.pitch, c.pitch) << c.markup;
        EXPECT_EQ(p.items[0].state.volume, c.volume) << c.markup;
    }
    // "nan" is no number (fixture: numbers beyond int and a nan).
    EXPECT_THROW(ParseSpeech(QString::fromUtf8(testsupport::readFile(testsupport::fixture("sapixml-float-cast.xml"))), true,
                             SpeechState(), nullptr),
                 XmlSyntaxError);
}

TEST(SapiXmlParse, MalformedMarkupIsRefused)
{
    for (const char *bad : {"<rate absspeed=\"5\">x</pitch>", "<silence msec=5/>", "<bookmark mark=\"x\"",
                            "text </rate>", "<rate absspeed=\"5\" x</rate>", "<!-- open", "<silence msec=\"x\"/>"}) {
        EXPECT_THROW(ParseSpeech(QString::fromUtf8(bad), true, SpeechState(), nullptr), XmlSyntaxError) << bad;
    }
    SpVoice v;
    try {
        v.Speak(QStringLiteral("<rate absspeed=\"5\">x</pitch>"), SVSFIsXML | SVSFlagsAsync);
        FAIL() << "no error";
    } catch (const EOleSysError &e) {
        EXPECT_EQ(e.ErrorCode(), SPERR_XML_BAD_SYNTAX);
    }
}

TEST(Sapi5Runtime, EveryEngineVoiceIsATokenWithALanguage)
{
    ASSERT_TRUE(SpVoice::EngineAvailable());
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), {QStringLiteral("--voices")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const int listed = static_cast<int>(p.readAllStandardOutput().trimmed().count('\n')); // lines minus header
    SpObjectTokenCategory cat;
    cat.SetId(kVoicesCategory);
    const QList<SpObjectTokenPtr> tokens = cat.EnumerateTokens();
    EXPECT_EQ(tokens.size(), listed);
    QSet<QString> names;
    for (const SpObjectTokenPtr &t : tokens) {
        const QString name = t->GetAttribute(QStringLiteral("Name"));
        EXPECT_FALSE(name.isEmpty());
        names << name;
        EXPECT_EQ(t->GetAttribute(QStringLiteral("Vendor")), QStringLiteral("eSpeak NG"));
        const QString lang = t->GetAttribute(QStringLiteral("Language"));
        EXPECT_FALSE(lang.isEmpty()) << name.toStdString();
        bool ok = false;
        EXPECT_GT(lang.section(u';', 0, 0).toInt(&ok, 16), 0) << name.toStdString();
        EXPECT_EQ(t->GetStringValue(QStringLiteral("CLSID")), kEspeakClsid);
        const QString key = t->Id().mid(QStringLiteral("HKEY_LOCAL_MACHINE\\").size());
        EXPECT_EQ(reg::LocalMachine().ReadValue(key + QStringLiteral("\\Attributes"), QStringLiteral("Name"))->text, name);
    }
    EXPECT_EQ(names.size(), tokens.size());
    EXPECT_EQ(voiceNamed(QStringLiteral("English (Great Britain)"))->GetAttribute(QStringLiteral("Language")).section(u';', 0, 0),
              QStringLiteral("809"));
    EXPECT_THROW(cat.SetId(QStringLiteral("HKEY_LOCAL_MACHINE\\Nothing")), EOleSysError);

    SpObjectTokenCategory outputs;
    outputs.SetId(kAudioOutputCategory);
    if (qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO")) {
        const QList<SpObjectTokenPtr> outs = outputs.EnumerateTokens();
        ASSERT_FALSE(outs.isEmpty());
        EXPECT_EQ(outs.first()->Description(), QStringLiteral("NullSink"));
    }
}

TEST(Sapi5Runtime, WaveFilesHaveTheAskedFormatAndSilencesLengthenThem)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.wav"));
    const QString paused = dir.filePath(QStringLiteral("paused.wav"));
    renderToFile(QStringLiteral("Hello world, this is a test."), SVSFIsXML, plain, 18);
    renderToFile(QStringLiteral("Hello world,<silence msec=\"1500\"/> this is a test."), SVSFIsXML, paused, 18);
    const WavInfo a = readWav(plain), b = readWav(paused);
    EXPECT_EQ(a.rate, 16000);
    EXPECT_EQ(a.bits, 16);
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.fileBytes, 44 + a.dataBytes);
    EXPECT_GT(a.dataBytes, 16000u); // more than half a second of speech
    const double extraSeconds = (double(b.dataBytes) - double(a.dataBytes)) / (16000 * 2);
    EXPECT_NEAR(extraSeconds, 1.5, 0.25);

    struct Fmt {
        int type, rate, bits, channels;
    } formats[] = {{4, 8000, 8, 1}, {11, 11025, 16, 2}, {22, 22050, 16, 1}, {35, 44100, 16, 2}, {37, 48000, 8, 2}, {-1, 22050, 16, 1}};
    for (const auto &f : formats) {
        const QString path = dir.filePath(QStringLiteral("f%1.wav").arg(f.type));
        renderToFile(QStringLiteral("Format test."), 0, path, f.type);
        const WavInfo w = readWav(path);
        EXPECT_EQ(w.rate, f.rate) << f.type;
        EXPECT_EQ(w.bits, f.bits) << f.type;
        EXPECT_EQ(w.channels, f.channels) << f.type;
        EXPECT_EQ(w.fileBytes, 44 + w.dataBytes) << f.type;
        // About one second of speech whatever the format.
        const double seconds = double(w.dataBytes) / (f.rate * f.bits / 8 * f.channels);
        EXPECT_GT(seconds, 0.4) << f.type;
        EXPECT_LT(seconds, 2.5) << f.type;
    }
}

TEST(Sapi5Runtime, ANulInTheTextIsABlank)
{
    QTemporaryDir dir;
    const QString tail = QStringLiteral(" and the rest of the text after it is still spoken to the end.");
    const QString blank = QStringLiteral("Before it") + u' ' + tail, nul = QStringLiteral("Before it") + QChar(u'\0') + tail;
    const QList<Recorded> events = renderToFile(nul, 0, dir.filePath(QStringLiteral("nul.wav")), 18);
    renderToFile(blank, 0, dir.filePath(QStringLiteral("blank.wav")), 18);
    const WavInfo a = readWav(dir.filePath(QStringLiteral("nul.wav"))), b = readWav(dir.filePath(QStringLiteral("blank.wav")));
    EXPECT_NEAR(double(a.dataBytes), double(b.dataBytes), 0.05 * b.dataBytes);
    QStringList spoken;
    for (const Recorded &r : events)
        if (r.kind == QLatin1String("word"))
            spoken << nul.mid(r.pos, r.len);
    EXPECT_EQ(spoken.last(), QStringLiteral("end."));
}

TEST(Sapi5Runtime, WordEventsCarryPositionsInTheTextHandedIn)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("<pitch absmiddle=\"2\"/>Hello <rate speed=\"2\">caf\u00e9 world</rate> "
                                        "&amp; na\u00efve <emph>end</emph>");
    const QList<Recorded> events = renderToFile(text, SVSFIsXML, dir.filePath(QStringLiteral("w.wav")));
    QStringList spoken;
    for (const Recorded &r : events)
        if (r.kind == QLatin1String("word"))
            spoken << text.mid(r.pos, r.len);
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("Hello"), QStringLiteral("caf\u00e9"), QStringLiteral("world"),
                                   QStringLiteral("&amp;"), QStringLiteral("na\u00efve"), QStringLiteral("end")}));
    // Positions grow with the audio written before them.
    qint64 last = -1;
    for (const Recorded &r : events) {
        EXPECT_GE(r.streamPos, last);
        last = r.streamPos;
    }
    EXPECT_EQ(events.last().kind, QStringLiteral("end"));
}

TEST(Sapi5Runtime, BookmarksArriveBetweenTheirWordsAndSpellingSaysLetters)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("one two <bookmark mark=\"here\"/>three <spell>ab</spell>");
    const QList<Recorded> events = renderToFile(text, SVSFIsXML, dir.filePath(QStringLiteral("b.wav")));
    QStringList order;
    for (const Recorded &r : events)
        order << (r.kind == QLatin1String("word") ? text.mid(r.pos, r.len) : r.kind + QLatin1Char(':') + r.name);
    EXPECT_EQ(order, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("mark:here"),
                                  QStringLiteral("three"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("end:")}));
}

TEST(Sapi5Runtime, PersistentMarkupAppliesToLaterTexts)
{
    QTemporaryDir dir;
    SpVoice v;
    v.SetVoice(voiceNamed(QStringLiteral("English (America)")));
    Recorder r(v);
    auto render = [&](const QString &name) {
        SpFileStream file;
        file.SetFormatType(22);
        file.Open(dir.filePath(name));
        v.SetAudioOutputStream(&file);
        const int before = r.ends;
        v.Speak(QStringLiteral("The quick brown fox jumps over the lazy dog."), SVSFlagsAsync);
        EXPECT_TRUE(r.waitEnds(before + 1));
        file.Close();
        return readWav(dir.filePath(name)).dataBytes;
    };
    const quint32 normal = render(QStringLiteral("n.wav"));
    v.Speak(QStringLiteral("<RATE ABSSPEED=\"8\"/>"), SVSFIsXML | SVSFPersistXML);
    const quint32 fast = render(QStringLiteral("f.wav"));
    EXPECT_LT(double(fast), 0.6 * normal);
}

TEST(Sapi5Runtime, AFileAtItsSizeLimitStopsCleanly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limit.wav"));
    SpVoice v;
    SpFileStream file;
    file.SetFormatType(22);
    file.Open(path);
    file.SetDataLimitForTest(20000);
    v.SetAudioOutputStream(&file);
    Recorder r(v);
    v.Speak(QStringLiteral("This sentence is much longer than twenty thousand bytes of audio can hold."), SVSFlagsAsync);
    ASSERT_TRUE(r.waitEnds(1));
    EXPECT_THROW(file.Seek(), EOleSysError);
    EXPECT_THROW(file.Close(), EOleSysError);
    const WavInfo w = readWav(path);
    EXPECT_EQ(w.dataBytes, 20000u);
    EXPECT_EQ(w.fileBytes, 44 + 20000);
}

TEST(Sapi5Runtime, SpeakingAloudReportsWordsAsTheyAreHeard)
{
    if (!qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"))
        GTEST_SKIP() << "needs the test run's sound server";
    const QString text = QStringLiteral("One two three four five six seven eight.");
    QTemporaryDir dir;
    renderToFile(text, 0, dir.filePath(QStringLiteral("len.wav")));
    const double seconds = readWav(dir.filePath(QStringLiteral("len.wav"))).dataBytes / (22050.0 * 2);

    SpMMAudioOut out;
    SpVoice v;
    v.SetAudioOutputStream(&out);
    Recorder r(v);
    v.Speak(text, SVSFlagsAsync);
    EXPECT_EQ(v.RunningState(), SRSEIsSpeaking);
    ASSERT_TRUE(r.waitEnds(1));
    EXPECT_EQ(v.RunningState(), SRSEDone);
    const QList<Recorded> words = r.words();
    ASSERT_EQ(words.size(), 8);
    // The last word is heard well after the first: events follow the audio.
    EXPECT_GT(words.last().atMs - words.first().atMs, 1000 * seconds * 0.6);
    EXPECT_GT(out.Seek(), 0);
}

// A leading silence (time for a screen reader to say that a reading starts) comes before the
// first word of the next text only, and the words keep their place in the audio after it.
TEST(Sapi5Runtime, ALeadingSilenceComesBeforeTheNextTextOnly)
{
    if (!qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"))
        GTEST_SKIP() << "needs the test run's sound server";
    SpMMAudioOut out;
    SpVoice v;
    v.SetAudioOutputStream(&out);
    Recorder r(v);
    // Longer than the two seconds the output holds ahead of the engine: the engine waits for
    // the silence to be heard, and is woken for it.
    v.SetLeadingSilence(2500);
    v.Speak(QStringLiteral("One two."), SVSFlagsAsync);
    ASSERT_TRUE(r.waitEnds(1));
    v.Speak(QStringLiteral("Three four."), SVSFlagsAsync);
    ASSERT_TRUE(r.waitEnds(2));
    const QList<Recorded> words = r.words();
    ASSERT_EQ(words.size(), 4);
    const qint64 bytesPerSecond = 22050 * 2;
    EXPECT_GE(words[0].streamPos, bytesPerSecond * 24 / 10); // after the silence
    EXPECT_GT(words[1].atMs - words[0].atMs, 100);                // heard one after the other
    qint64 firstEnd = -1;
    for (const Recorded &e : r.events)
        if (e.kind == QLatin1String("end")) {
            firstEnd = e.streamPos;
            break;
        }
    EXPECT_LT(words[2].streamPos - firstEnd, bytesPerSecond / 4); // the next text starts at once
}

TEST(Sapi5Runtime, PurgeEndsTheStreamAtOnce)
{
    if (!qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"))
        GTEST_SKIP() << "needs the test run's sound server";
    SpMMAudioOut out;
    SpVoice v;
    v.SetAudioOutputStream(&out);
    Recorder r(v);
    v.Speak(QStringLiteral("This is a long sentence that would take many seconds to speak if nobody stopped it, "
                           "and it goes on and on for quite a while longer still."),
            SVSFlagsAsync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.words().size() >= 2; }, 10000));
    const qint64 purgedAt = r.clock.elapsed();
    v.Speak(QString(), SVSFPurgeBeforeSpeak);
    ASSERT_TRUE(r.waitEnds(1, 2000));
    EXPECT_LT(r.events.last().atMs - purgedAt, 500);
    const int wordsAtEnd = r.words().size();
    QTest::qWait(600);
    EXPECT_EQ(r.words().size(), wordsAtEnd); // nothing after the end
    EXPECT_EQ(r.ends, 1);
    EXPECT_TRUE(v.WaitUntilDone(0));

    // The voice speaks again after a purge.
    v.Speak(QStringLiteral("Again."), SVSFlagsAsync);
    ASSERT_TRUE(r.waitEnds(2));
}

TEST(Sapi5Runtime, PauseAndResumeKeepEveryWord)
{
    if (!qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"))
        GTEST_SKIP() << "needs the test run's sound server";
    SpMMAudioOut out;
    SpVoice v;
    v.SetAudioOutputStream(&out);
    Recorder r(v);
    const QString text = QStringLiteral("Alpha bravo charlie delta echo foxtrot.");
    v.Speak(text, SVSFlagsAsync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.words().size() >= 2; }, 10000));
    v.Pause();
    QTest::qWait(300); // what was already buffered plays out
    const int atPause = r.words().size();
    QTest::qWait(700);
    EXPECT_EQ(r.words().size(), atPause); // held
    EXPECT_EQ(r.ends, 0);
    v.Resume();
    ASSERT_TRUE(r.waitEnds(1));
    QStringList spoken;
    for (const Recorded &w : r.words())
        spoken << text.mid(w.pos, w.len);
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("Alpha"), QStringLiteral("bravo"), QStringLiteral("charlie"),
                                   QStringLiteral("delta"), QStringLiteral("echo"), QStringLiteral("foxtrot.")}));
}

TEST(Sapi5Runtime, PronunciationsAndVoiceChangesSpeakInPlace)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("<pron sym=\"h eh 1 l ow\">hullo</pron> there "
                                        "<voice required=\"Name=German\">guten Tag</voice> "
                                        "<lang langid=\"409\"><partofsp part=\"noun\">end</partofsp></lang>");
    const QList<Recorded> events = renderToFile(text, SVSFIsXML, dir.filePath(QStringLiteral("p.wav")));
    QStringList spoken;
    for (const Recorded &r : events)
        if (r.kind == QLatin1String("word"))
            spoken << text.mid(r.pos, r.len);
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("hullo"), QStringLiteral("there"), QStringLiteral("guten"),
                                   QStringLiteral("Tag"), QStringLiteral("end")}));
    // The voice element picked the German voice.
    const ParsedSpeech p = ParseSpeech(text, true, SpeechState(), [](const QString &required, const QString &) {
        return required.contains(QLatin1String("German")) ? QStringLiteral("gmw/de") : QString();
    });
    bool german = false;
    for (const SpeechItem &i : p.items)
        german |= i.text.startsWith(QLatin1String("guten")) && i.state.voice == QLatin1String("gmw/de");
    EXPECT_TRUE(german);
    EXPECT_EQ(readWav(dir.filePath(QStringLiteral("p.wav"))).rate, 22050);
}

// A word of the user lexicon is spoken as its stored phonemes, as the same phonemes given in
// markup are (the engine's audio varies by a few samples from run to run: lengths are compared),
// and its word event covers the word as written.
TEST(Sapi5Runtime, ALexiconWordIsSpokenWithItsPronunciation)
{
    // The lengths compared below follow the speech the engine made before: measured first
    // in a process of their own, they are the same at every run.
    if (!testsupport::RunsAlone())
        return;
    QTemporaryDir dir;
    const QString text = QStringLiteral("Say Tomato now.");
    auto length = [&](const QString &markup, const QString &voice = QStringLiteral("English (America)")) {
        const QString wav = dir.filePath(QStringLiteral("out.wav"));
        renderToFile(markup, SVSFIsXML, wav, 22, voice);
        return double(readWav(wav).dataBytes);
    };
    // The engine's prosody follows what it spoke before (a German voice leaves a trace in the
    // English ones): every length is taken after the same runs.
    const QString pron = QStringLiteral("Say <pron sym=\"t ax m aa 1 t ow\">Tomato</pron> now.");
    length(text, QStringLiteral("German"));
    length(pron);
    const double german = length(text, QStringLiteral("German"));
    length(pron);
    const double plain = length(text);
    length(pron);
    const double direct = length(pron);
    UserLexicon &lexicon = UserLexicon::Instance();
    lexicon.AddPronunciation(QStringLiteral("tomato"), 1033, QStringLiteral("t ax m aa 1 t ow"), 0);
    length(pron);
    const QList<Recorded> events = renderToFile(text, SVSFIsXML, dir.filePath(QStringLiteral("lexicon.wav")));
    const double withLexicon = readWav(dir.filePath(QStringLiteral("lexicon.wav"))).dataBytes;
    QStringList spoken;
    for (const Recorded &r : events)
        if (r.kind == QLatin1String("word"))
            spoken << text.mid(r.pos, r.len);
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("Say"), QStringLiteral("Tomato"), QStringLiteral("now.")}));
    EXPECT_NEAR(withLexicon / direct, 1.0, 0.01);
    EXPECT_GT(std::abs(withLexicon / plain - 1.0), 0.1) << "the default pronunciation is not what is heard";
    // A voice of another language says the word its own way.
    length(pron);
    EXPECT_NEAR(length(text, QStringLiteral("German")) / german, 1.0, 0.01);
}
