#include "platform/sapi5/SpVoice.h"

#include "platform/sapi5/UserLexicon.h"

#include "platform/os/Exception.h"
#include "platform/sapi5/AudioSink.h"
#include "platform/sapi5/EspeakEngine.h"
#include "platform/sapi5/SapiXml.h"
#include "platform/sapi5/SpFileStream.h"
#include "platform/sapi5/SpMMAudioOut.h"
#include "platform/sapi5/SpObjectTokenCategory.h"

namespace sapi5 {

namespace {
constexpr int32_t kEFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kNoVoice = static_cast<int32_t>(0x8004503A);
} // namespace

bool SpWaitHandle::Wait(int timeoutMs) const
{
    if (!m_channel)
        return true;
    return m_channel->waitComplete(m_stream, timeoutMs);
}

SpVoice::SpVoice(QObject *parent) : QObject(parent), m_persistent(std::make_unique<SpeechState>())
{
    m_channel = std::make_shared<VoiceChannel>(this, [this](const StreamEvent &e) { deliver(e); });
}

SpVoice::~SpVoice()
{
    // Nothing of this voice reaches anyone any more.
    m_channel->detach();
    for (const auto &job : m_jobs)
        job->cancelled = true;
    if (m_sink)
        m_sink->purge(m_streamCounter);
    m_channel->setPaused(false);
    m_channel->purge(m_streamCounter);
}

bool SpVoice::EngineAvailable() { return EspeakEngine::instance().ok(); }

void SpVoice::SetVoice(const SpObjectTokenPtr &token) { m_token = token; }

void SpVoice::SetRate(int rate) { m_rate = std::clamp(rate, kMinRate, kMaxRate); }

void SpVoice::SetVolume(int volume) { m_volume = std::max(0, std::min(100, volume)); }

void SpVoice::SetAudioOutput(const SpObjectTokenPtr &token)
{
    m_audioOutputToken = token;
    m_defaultOut.reset();
}

void SpVoice::SetAudioOutputStream(SpMMAudioOut *out)
{
    m_audioOut = out;
    m_sink = out ? out->Sink() : nullptr;
}

void SpVoice::SetAudioOutputStream(SpFileStream *file)
{
    m_audioOut = nullptr;
    m_sink = file ? file->Sink() : nullptr;
}

std::shared_ptr<AudioSink> SpVoice::currentSink()
{
    if (m_audioOut) {
        m_audioOut->Open();
        return m_audioOut->Sink();
    }
    if (m_sink)
        return m_sink;
    // No stream set: the output of the audio-output token, or the default.
    if (!m_defaultOut) {
        m_defaultOut = std::make_unique<SpMMAudioOut>();
        if (m_audioOutputToken)
            m_defaultOut->SetDeviceId(m_audioOutputToken->GetStringValue(QStringLiteral("DeviceId")).toInt());
    }
    m_defaultOut->Open();
    return m_defaultOut->Sink();
}

QString SpVoice::resolveVoice(const QString &required, const QString &optional) const
{
    auto matches = [](const SpObjectTokenPtr &t, const QString &wanted) {
        for (const QString &pair : wanted.split(u';', Qt::SkipEmptyParts)) {
            const QString name = pair.section(u'=', 0, 0).trimmed();
            const QString value = pair.section(u'=', 1).trimmed();
            const QString have = t->GetAttribute(name);
            if (name.compare(QLatin1String("Language"), Qt::CaseInsensitive) == 0) {
                if (!have.split(u';').contains(value, Qt::CaseInsensitive))
                    return false;
            } else if (have.compare(value, Qt::CaseInsensitive) != 0) {
                return false;
            }
        }
        return true;
    };
    const QList<SpObjectTokenPtr> &tokens = VoiceTokens();
    SpObjectTokenPtr best;
    for (const SpObjectTokenPtr &t : tokens) {
        if (!required.trimmed().isEmpty() && !matches(t, required))
            continue;
        if (!best)
            best = t;
        if (!optional.trimmed().isEmpty() && matches(t, optional)) {
            best = t;
            break;
        }
    }
    if (!best || (required.trimmed().isEmpty() && optional.trimmed().isEmpty()))
        return QString();
    return best->GetStringValue(QStringLiteral("Identifier"));
}

quint32 SpVoice::Speak(const QString &text, int flags)
{
    if (flags & SVSFPurgeBeforeSpeak)
        purge();
    if (text.isEmpty() && (flags & SVSFPurgeBeforeSpeak))
        return m_streamCounter;
    EspeakEngine &engine = EspeakEngine::instance();
    if (!engine.ok())
        throw EOleSysError(engine.error(), kEFail);
    SpObjectTokenPtr token = m_token;
    if (!token) {
        if (VoiceTokens().isEmpty())
            throw EOleSysError(QStringLiteral("No voice is installed"), kNoVoice);
        token = VoiceTokens().first();
    }
    const bool xml = (flags & SVSFIsXML) || (!(flags & SVSFIsNotXML) && text.trimmed().startsWith(u'<'));
    ParsedSpeech speech;
    try {
        speech = ParseSpeech(text, xml, *m_persistent,
                             [this](const QString &r, const QString &o) { return resolveVoice(r, o); });
    } catch (const XmlSyntaxError &e) {
        throw EOleSysError(QStringLiteral("The xml parser failed due to bad syntax: %1 (at %2)")
                               .arg(e.message)
                               .arg(e.position),
                           SPERR_XML_BAD_SYNTAX);
    }
    // Words of the user lexicon, for the voices of their language.
    const QString base = token->GetStringValue(QStringLiteral("Identifier"));
    ApplyLexicon(speech, UserLexicon::Instance(), [&](const QString &voice) {
        const QString wanted = voice.isEmpty() ? base : voice;
        for (const SpObjectTokenPtr &t : VoiceTokens())
            if (t->GetStringValue(QStringLiteral("Identifier")) == wanted)
                return t->GetAttribute(QStringLiteral("Language")).section(u';', 0, 0).toInt(nullptr, 16);
        return 0;
    });
    std::shared_ptr<AudioSink> sink = currentSink();
    if (flags & SVSFPersistXML)
        *m_persistent = speech.finalState;

    auto job = std::make_shared<StreamJob>();
    job->stream = ++m_streamCounter;
    job->channel = m_channel;
    job->sink = sink;
    job->leadMs = std::exchange(m_leadMs, 0);
    m_pending.insert(job->stream);
    m_jobs.append(job);
    // Jobs whose end was delivered are no longer needed.
    while (m_jobs.size() > 1 && !m_pending.contains(m_jobs.front()->stream))
        m_jobs.removeFirst();

    SynthRequest r;
    r.job = job;
    r.speech = std::move(speech);
    r.baseVoice = token->GetStringValue(QStringLiteral("Identifier")).toUtf8();
    r.baseRate = m_rate;
    r.baseVolume = m_volume;
    engine.submit(std::move(r));
    if (!(flags & SVSFlagsAsync))
        m_channel->waitComplete(job->stream, -1);
    return job->stream;
}

void SpVoice::purge()
{
    if (m_pending.isEmpty())
        return;
    for (const auto &job : m_jobs)
        job->cancelled = true;
    if (m_sink)
        m_sink->purge(m_streamCounter);
    if (m_defaultOut)
        m_defaultOut->Sink()->purge(m_streamCounter);
    m_channel->purge(m_streamCounter);
    m_channel->wakeAll();
    // Every stream that was still going ends now, each with its own end.
    QList<quint32> ended = m_pending.values();
    std::sort(ended.begin(), ended.end());
    for (quint32 s : ended) {
        StreamEvent e;
        e.type = StreamEvent::EndStream;
        e.stream = s;
        m_channel->post(e);
    }
}

void SpVoice::Pause()
{
    m_paused = true;
    m_channel->setPaused(true);
    if (m_sink)
        m_sink->wake();
}

void SpVoice::Resume()
{
    m_paused = false;
    m_channel->setPaused(false);
    if (m_sink)
        m_sink->wake();
    if (m_defaultOut)
        m_defaultOut->Sink()->wake();
}

SpWaitHandle SpVoice::SpeakCompleteEvent() const { return SpWaitHandle(m_channel, m_streamCounter); }

void SpVoice::deliver(const StreamEvent &e)
{
    if (e.type == StreamEvent::EndStream) {
        // One end per stream: the first to arrive counts.
        if (!m_pending.remove(e.stream))
            return;
        if (OnEndStream && (m_interests & SVEEndInputStream))
            OnEndStream(e.stream, e.streamPosition);
        return;
    }
    // Nothing of a stream after its end (purged streams end at once).
    if (!m_pending.contains(e.stream) || e.stream <= m_channel->purgedUpTo())
        return;
    switch (e.type) {
    case StreamEvent::StartStream:
        if (OnStartStream && (m_interests & SVEStartInputStream))
            OnStartStream(e.stream, e.streamPosition);
        break;
    case StreamEvent::Word:
        if (OnWord && (m_interests & SVEWordBoundary))
            OnWord(e.stream, e.streamPosition, e.charPosition, e.length);
        break;
    case StreamEvent::Bookmark:
        if (OnBookmark && (m_interests & SVEBookmark))
            OnBookmark(e.stream, e.streamPosition, e.bookmark, e.bookmark.toInt());
        break;
    default:
        break;
    }
}

} // namespace sapi5
