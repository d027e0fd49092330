#include "platform/sapi5/EspeakEngine.h"

#include "platform/os/VectorState.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sapi5 {

namespace {

// What the callback needs to place events and audio.
struct SynthContext {
    SynthRequest *request = nullptr;
    const SpeechItem *item = nullptr;
    const QString *text = nullptr; // the run's text (code points counted by the engine)
    qsizetype cursorUnits = 0;     // UTF-16 index of code point cursorPoints
    qsizetype cursorPoints = 0;
    qsizetype fixedPosition = -1;  // spelled characters and phonemes: the word's place
    qsizetype fixedLength = 0;
    int64_t written = 0;           // frames written in this call
    std::vector<PendingEvent> pending;
    bool failed = false;
    qsizetype *lastPosition = nullptr;
};

bool isSpace(QChar c) { return c.isSpace(); }

// UTF-16 index of a code-point index, moving a cursor forward.
qsizetype unitsOfPoint(SynthContext &c, qsizetype point)
{
    const QString &t = *c.text;
    if (point < c.cursorPoints) {
        c.cursorPoints = 0;
        c.cursorUnits = 0;
    }
    while (c.cursorPoints < point && c.cursorUnits < t.size()) {
        const QChar ch = t[c.cursorUnits];
        c.cursorUnits += (ch.isHighSurrogate() && c.cursorUnits + 1 < t.size() && t[c.cursorUnits + 1].isLowSurrogate())
                             ? 2
                             : 1;
        ++c.cursorPoints;
    }
    return std::min(c.cursorUnits, t.size());
}

void addWord(SynthContext &c, const espeak_EVENT *ev)
{
    StreamEvent e;
    e.type = StreamEvent::Word;
    e.stream = c.request->job->stream;
    if (c.fixedPosition >= 0) {
        e.charPosition = c.fixedPosition;
        e.length = c.fixedLength;
    } else {
        const QString &t = *c.text;
        qsizetype start = unitsOfPoint(c, std::max(0, ev->text_position - 1));
        while (start < t.size() && isSpace(t[start]))
            ++start;
        if (start >= t.size())
            return;
        qsizetype end = start;
        while (end < t.size() && !isSpace(t[end]))
            ++end;
        e.charPosition = c.item->SourceIndex(start);
        e.length = c.item->SourceEnd(end - 1) - e.charPosition;
    }
    // Words are reported once, in order.
    if (e.charPosition <= *c.lastPosition)
        return;
    *c.lastPosition = e.charPosition;
    c.pending.push_back({ev->sample, e});
}

int synthCallback(short *wav, int count, espeak_EVENT *events)
{
    auto *c = static_cast<SynthContext *>(events ? events->user_data : nullptr);
    if (!c)
        return 0;
    StreamJob &job = *c->request->job;
    if (job.cancelled.load())
        return 1;
    for (const espeak_EVENT *ev = events; ev->type != espeakEVENT_LIST_TERMINATED; ++ev)
        if (ev->type == espeakEVENT_WORD)
            addWord(*c, ev);
    if (job.channel->paused())
        job.channel->waitWhilePaused(job.cancelled);
    if (job.cancelled.load())
        return 1;
    const int64_t end = c->written + (wav ? count : 0);
    std::vector<PendingEvent> now;
    auto it = std::stable_partition(c->pending.begin(), c->pending.end(),
                                    [end](const PendingEvent &p) { return p.frame >= end; });
    for (auto p = it; p != c->pending.end(); ++p)
        now.push_back({std::max<int64_t>(0, p->frame - c->written), p->event});
    c->pending.erase(it, c->pending.end());
    if ((wav && count > 0) || !now.empty()) {
        if (!job.sink->write(job, wav, wav ? static_cast<size_t>(count) : 0, now)) {
            c->failed = true;
            return 1;
        }
    }
    c->written = end;
    return 0;
}

} // namespace

EspeakEngine &EspeakEngine::instance()
{
    static EspeakEngine engine;
    return engine;
}

EspeakEngine::EspeakEngine()
{
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 300, nullptr, 0);
    if (rate <= 0) {
        m_error = QStringLiteral("The speech engine could not start (no voice data)");
        return;
    }
    m_rate = rate;
    espeak_SetSynthCallback(synthCallback);
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    for (const espeak_VOICE **v = list; v && *v; ++v) {
        const QByteArray id((*v)->identifier ? (*v)->identifier : "");
        // MBROLA voices need data that is not installed; variants are not voices.
        if (id.isEmpty() || id.startsWith("mb/") || id.startsWith("!v"))
            continue;
        EngineVoice ev;
        ev.identifier = id;
        ev.name = QString::fromUtf8((*v)->name);
        ev.gender = (*v)->gender;
        ev.age = (*v)->age;
        // Packed: priority byte, tag, NUL … and a final NUL.
        for (const char *p = (*v)->languages; p && *p;) {
            const char *tag = p + 1;
            const size_t len = std::strlen(tag);
            ev.languages << QString::fromLatin1(tag, static_cast<qsizetype>(len));
            p = tag + len + 1;
        }
        m_voices << ev;
    }
    m_ok = true;
    m_thread = std::thread([this] { run(); });
}

EspeakEngine::~EspeakEngine()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        for (SynthRequest &r : m_queue)
            r.job->cancelled = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void EspeakEngine::submit(SynthRequest request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(request));
    }
    m_cv.notify_all();
}

void EspeakEngine::run()
{
    os::ClearUpperVectorState();
    for (;;) {
        SynthRequest r;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            r = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (r.job->cancelled.load())
            continue; // its end was reported when it was purged
        synthesize(r);
    }
}

int EspeakEngine::WordsPerMinute(int rate)
{
    // Faster steps are powers of 3^(1/10) from the engine's 175 (525 at the top); the engine
    // speaks nothing slower than at about 85 (below it the length no longer changes), so
    // slower steps divide 175..86 into ten equal ratios.
    const int v = std::clamp(rate, kMinRate, kMaxRate);
    const double slowest = 86.0 / 175.0;
    const double factor = v >= 0 ? std::pow(3.0, v / double(kMaxRate)) : std::pow(slowest, v / double(kMinRate));
    return static_cast<int>(std::lround(175.0 * factor));
}

int EspeakEngine::PitchValue(int pitch)
{
    // The engine's 0..100 scale, 50 its default. Below about 10 the voice sits on its lowest
    // note, so lower steps divide 50..10 and higher ones 50..100.
    const int v = std::clamp(pitch, kMinPitch, kMaxPitch);
    return v >= 0 ? 50 + v * 50 / kMaxPitch : 50 - v * 40 / kMinPitch;
}

void EspeakEngine::applyParameters(const SynthRequest &r, const SpeechState &s)
{
    const QByteArray voice = s.voice.isEmpty() ? r.baseVoice : s.voice.toUtf8();
    if (voice != m_curVoice) {
        if (espeak_SetVoiceByName(voice.constData()) == EE_OK)
            m_curVoice = voice;
        // A voice set by name resets the speech parameters.
        m_curRate = m_curPitch = m_curVolume = -1000;
    }
    const int wpm = WordsPerMinute(r.baseRate + s.rate);
    if (wpm != m_curRate) {
        espeak_SetParameter(espeakRATE, wpm, 0);
        m_curRate = wpm;
    }
    const int pitch = PitchValue(s.pitch);
    if (pitch != m_curPitch) {
        espeak_SetParameter(espeakPITCH, pitch, 0);
        m_curPitch = pitch;
    }
    const int volume = std::clamp(r.baseVolume, 0, 100) * std::clamp(s.volume, 0, 100) / 100;
    if (volume != m_curVolume) {
        espeak_SetParameter(espeakVOLUME, volume, 0);
        m_curVolume = volume;
    }
}

void EspeakEngine::synthesize(SynthRequest &r)
{
    StreamJob &job = *r.job;
    job.sink->beginStream(job);
    qsizetype lastPosition = -1;
    bool failed = false;
    auto speak = [&](const SpeechItem &item, const QString &text, unsigned flags, qsizetype fixedPos,
                     qsizetype fixedLen) {
        SynthContext c;
        c.request = &r;
        c.item = &item;
        c.text = &text;
        c.fixedPosition = fixedPos;
        c.fixedLength = fixedLen;
        c.lastPosition = &lastPosition;
        QByteArray utf8 = text.toUtf8();
        // The engine reads up to a NUL: one in the text is a blank, so nothing after it is lost
        // and positions stay in place.
        std::replace(utf8.begin(), utf8.end(), '\0', ' ');
        espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | flags, nullptr, &c);
        // Events the engine placed past its last audio.
        if (!c.failed && !job.cancelled.load() && !c.pending.empty()) {
            std::vector<PendingEvent> rest;
            for (const PendingEvent &p : c.pending)
                rest.push_back({0, p.event});
            if (!job.sink->write(job, nullptr, 0, rest))
                c.failed = true;
        }
        if (c.failed)
            failed = true;
    };

    for (const SpeechItem &item : r.speech.items) {
        if (job.cancelled.load() || failed)
            break;
        applyParameters(r, item.state);
        switch (item.kind) {
        case SpeechItem::Text:
            if (item.spell) {
                for (qsizetype i = 0; i < item.text.size() && !job.cancelled.load() && !failed; ++i) {
                    if (item.text[i].isSpace())
                        continue;
                    const qsizetype len = item.text[i].isHighSurrogate() && i + 1 < item.text.size() ? 2 : 1;
                    speak(item, item.text.mid(i, len), 0, item.SourceIndex(i), len);
                    i += len - 1;
                }
            } else {
                speak(item, item.text, 0, -1, 0);
            }
            break;
        case SpeechItem::Phonemes:
            speak(item, QStringLiteral("[[") + item.text + QStringLiteral("]]"), espeakPHONEMES, item.sourceStart,
                  item.sourceLength);
            break;
        case SpeechItem::Silence: {
            const int64_t total = static_cast<int64_t>(item.msec) * m_rate / 1000;
            std::vector<int16_t> zeros(static_cast<size_t>(m_rate / 10), 0);
            std::vector<PendingEvent> none;
            for (int64_t done = 0; done < total && !job.cancelled.load();) {
                if (job.channel->paused())
                    job.channel->waitWhilePaused(job.cancelled);
                const size_t n = static_cast<size_t>(std::min<int64_t>(total - done, static_cast<int64_t>(zeros.size())));
                if (!job.sink->write(job, zeros.data(), n, none)) {
                    failed = true;
                    break;
                }
                done += static_cast<int64_t>(n);
            }
            break;
        }
        case SpeechItem::Bookmark: {
            StreamEvent e;
            e.type = StreamEvent::Bookmark;
            e.stream = job.stream;
            e.bookmark = item.text;
            e.charPosition = item.sourceStart;
            std::vector<PendingEvent> ev{{0, e}};
            if (!job.sink->write(job, nullptr, 0, ev))
                failed = true;
            break;
        }
        }
    }
    if (!job.cancelled.load())
        job.sink->endStream(job);
}

} // namespace sapi5
