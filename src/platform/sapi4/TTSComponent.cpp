#include "platform/sapi4/TTSComponent.h"

#include "platform/audio/WaveOutDevices.h"
#include "platform/os/VectorState.h"
#include "platform/sapi4/FliteEngine.h"
#include "platform/sapi5/AudioSink.h"
#include "platform/sapi5/SpFileStream.h"
#include "platform/sapi5/SpMMAudioOut.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>

namespace {

constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001);
constexpr int32_t kFail = static_cast<int32_t>(0x80004005);
constexpr int kMaxVolume = 0xFFFF;

// The audio handed to the caller as it is made; events are reported at once.
class DirectSink : public sapi5::AudioSink {
public:
    explicit DirectSink(std::function<bool(const int16_t *, size_t)> take) : m_take(std::move(take)) {}

    void beginStream(sapi5::StreamJob &job) override { post(job, sapi5::StreamEvent::StartStream); }
    bool write(sapi5::StreamJob &job, const int16_t *frames, size_t count, std::vector<sapi5::PendingEvent> &events) override
    {
        std::vector<sapi5::StreamEvent> now;
        for (sapi5::PendingEvent &p : events) {
            p.event.streamPosition = (m_frames + p.frame) * 2;
            now.push_back(p.event);
        }
        job.channel->post(now);
        m_frames += int64_t(count);
        return count == 0 || !m_take || m_take(frames, count);
    }
    void endStream(sapi5::StreamJob &job) override
    {
        job.channel->markComplete(job.stream);
        post(job, sapi5::StreamEvent::EndStream);
    }
    qint64 position() const override { return m_frames * 2; }

private:
    void post(sapi5::StreamJob &job, sapi5::StreamEvent::Type type)
    {
        sapi5::StreamEvent e;
        e.type = type;
        e.stream = job.stream;
        e.streamPosition = position();
        job.channel->post(e);
    }

    std::function<bool(const int16_t *, size_t)> m_take;
    std::atomic<int64_t> m_frames{0};
};

} // namespace

// ---- ESpeechError ---------------------------------------------------------------------

QString ESpeechError::TextOf(int32_t code)
{
    switch (static_cast<uint32_t>(code)) {
    case 0x80070057u:
        return QStringLiteral("The parameter is incorrect.");
    case 0x80004001u:
        return QStringLiteral("The speech engine does not support this.");
    case 0x80045013u:
        return QStringLiteral("The sound output is in use.");
    case 0x80045014u:
        return QStringLiteral("The sound output does not exist.");
    default:
        return QStringLiteral("The speech engine failed.");
    }
}

ESpeechError::ESpeechError(const QString &text, int32_t code)
    : EOleSysError((text.isEmpty() ? TextOf(code) : text) + QStringLiteral("\nOLE error %1").arg(uint32_t(code), 8, 16, QLatin1Char('0')),
                   code)
{
}

// ---- TTTS -----------------------------------------------------------------------------

struct TTTS::Job {
    std::shared_ptr<sapi5::StreamJob> stream;
    QString mode;
    QString text;
    sapi4::FliteAttributes attributes;
    int realTime = 0;
    int rate = 16000;
};

TTTS::TTTS(QObject *owner) : QObject(owner)
{
    m_channel = std::make_shared<sapi5::VoiceChannel>(this, [this](const sapi5::StreamEvent &e) { deliver(e); });
    if (sapi4::Modes().isEmpty())
        throw ESpeechError(QStringLiteral("No speech engine mode is installed"), static_cast<int32_t>(0x80040154));
}

TTTS::~TTTS()
{
    AudioReset();
    m_channel->detach();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_file) {
        try {
            m_file->Close();
        } catch (...) {
        }
    }
}

void TTTS::requireInactive(const char *property) const
{
    if (m_active)
        throw ETTSComponentError(
            QStringLiteral("The Active property must be FALSE before you can set the %1 property").arg(QLatin1String(property)));
}

void TTTS::requireActive(const char *method) const
{
    if (!m_active)
        throw ETTSComponentError(
            QStringLiteral("The Active property must be TRUE before the %1 method can be called").arg(QLatin1String(method)));
}

void TTTS::SetModeName(const QString &name)
{
    requireInactive("ModeName");
    if (!sapi4::FindMode(name))
        throw ESpeechError(QStringLiteral("The value assigned to the ModeName property is invalid"), kInvalidArg);
    m_modeName = name;
}

void TTTS::SetAudioDeviceID(int id)
{
    requireInactive("AudioDeviceID");
    if (id != -1) {
        const int count = int(audio::waveOutDevices().size());
        if (count == 0)
            throw ETTSComponentError(QStringLiteral("No wave out devices available on system."));
        if (id < 0 || id >= count)
            throw ETTSComponentError(QStringLiteral("The value specified for the AudioDeviceID is outside the range of available IDs"));
    }
    m_deviceId = id;
}

void TTTS::SetOutputDest(TOutputDest dest)
{
    requireInactive("OutputDest");
    m_dest = dest;
}

void TTTS::SetOutputFile(const QString &file)
{
    requireInactive("OutputFile");
    m_outputFile = file;
}

void TTTS::SetCharacterSet(TCharacterSet set)
{
    requireInactive("CharacterSet");
    m_charset = set;
}

void TTTS::SetControlTags(TControlTags tags)
{
    requireInactive("ControlTags");
    m_tags = tags;
}

void TTTS::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (active)
        open();
    else
        close();
}

void TTTS::open()
{
    const sapi4::FliteMode *mode = m_modeName.isEmpty() ? &sapi4::Modes().first() : sapi4::FindMode(m_modeName);
    if (!mode)
        throw ESpeechError(QStringLiteral("The value assigned to the ModeName property is invalid"), kInvalidArg);
    m_rate = mode->sampleRate;
    try {
        switch (m_dest) {
        case odAudioDevice: {
            auto out = std::make_unique<sapi5::SpMMAudioOut>();
            out->SetDeviceId(m_deviceId);
            out->SetEngineRate(m_rate);
            out->Open();
            m_sink = out->Sink();
            m_audioOut = std::move(out);
            break;
        }
        case odFile: {
            if (m_outputFile.trimmed().isEmpty())
                throw ETTSComponentError(QStringLiteral("OutputDest of odFile requres a valid path and file name in the OutputFile property"));
            auto file = std::make_unique<sapi5::SpFileStream>();
            file->SetEngineRate(m_rate);
            file->Open(m_outputFile);
            m_sink = file->Sink();
            m_file = std::move(file);
            break;
        }
        case odDirect:
            m_sink = std::make_shared<DirectSink>(OnDirectAudio);
            break;
        case odOther: {
            if (!OnMakeOtherDest)
                throw ETTSComponentError(QStringLiteral("An OnMakeOtherDest event must be defined to use an OutputDest of odOther."));
            std::shared_ptr<sapi5::AudioSink> dest;
            OnMakeOtherDest(this, dest);
            if (!dest)
                throw ETTSComponentError(QStringLiteral("OnMakeOtherDest must assign DestInterface parameter"));
            m_sink = dest;
            break;
        }
        }
    } catch (const EOleSysError &e) {
        m_sink.reset();
        m_audioOut.reset();
        m_file.reset();
        throw ESpeechError(e.Message(), e.ErrorCode());
    }
    // Each opening starts from the mode's own settings.
    m_pitch = mode->defaultPitchHz;
    m_speed = 175;
    m_left = m_right = kMaxVolume;
    m_realTime = 0;
    m_active = true;
}

void TTTS::close()
{
    AudioReset();
    m_active = false;
    m_sink.reset();
    m_audioOut.reset();
    if (std::unique_ptr<sapi5::SpFileStream> file = std::move(m_file)) {
        try {
            file->Close();
        } catch (const EOleSysError &e) {
            throw ESpeechError(e.Message(), e.ErrorCode());
        }
    }
}

void TTTS::Speak(const QString &text)
{
    requireActive("Speak");
    if (m_charset != csText)
        throw ESpeechError(QStringLiteral("Speak method failed. ") + ESpeechError::TextOf(kNotImplemented), kNotImplemented);
    if (!m_sink)
        throw ESpeechError(QStringLiteral("Speak method failed. "), kFail);
    auto job = std::make_shared<Job>();
    job->stream = std::make_shared<sapi5::StreamJob>();
    job->stream->stream = ++m_streamCounter;
    job->stream->channel = m_channel;
    job->stream->sink = m_sink;
    job->mode = m_modeName.isEmpty() ? sapi4::Modes().first().modeName : m_modeName;
    job->text = text;
    job->attributes.pitchHz = m_pitch;
    job->attributes.wordsPerMinute = m_speed;
    job->attributes.gain = (m_left + m_right) / 2.0 / kMaxVolume;
    job->attributes.controlTags = m_tags == ctTagged;
    job->realTime = m_dest == odFile ? m_realTime : 0;
    job->rate = m_rate;
    m_pending.insert(job->stream->stream);
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
    }
    m_cv.notify_all();
}

void TTTS::run()
{
    os::ClearUpperVectorState();
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            job = m_queue.front();
            m_queue.pop_front();
            m_running = job;
        }
        speakJob(*job);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.reset();
    }
}

void TTTS::speakJob(Job &job)
{
    sapi5::StreamJob &s = *job.stream;
    if (s.cancelled.load())
        return;
    s.sink->beginStream(s);
    QElapsedTimer clock;
    clock.start();
    int64_t written = 0;
    auto output = [&](const int16_t *samples, size_t count, const QList<sapi4::FliteWord> &words) {
        s.channel->waitWhilePaused(s.cancelled);
        if (s.cancelled.load())
            return false;
        std::vector<sapi5::PendingEvent> events;
        events.reserve(size_t(words.size()));
        for (const sapi4::FliteWord &w : words) {
            sapi5::PendingEvent p;
            p.frame = w.sample;
            p.event.type = sapi5::StreamEvent::Word;
            p.event.stream = s.stream;
            p.event.charPosition = w.byteOffset;
            p.event.length = w.byteLength;
            events.push_back(std::move(p));
        }
        if (!s.sink->write(s, samples, count, events))
            return false;
        written += int64_t(count);
        // A file written at a set speed waits until the clock has caught up with its audio.
        if (job.realTime > 0) {
            const auto due = std::chrono::milliseconds(written * 1000 * 256 / (int64_t(job.rate) * job.realTime));
            while (!s.cancelled.load() && std::chrono::milliseconds(clock.elapsed()) < due)
                std::this_thread::sleep_for(std::min(std::chrono::milliseconds(50), due - std::chrono::milliseconds(clock.elapsed())));
        }
        return true;
    };
    sapi4::Speak(job.mode, job.text, job.attributes, output, &s.cancelled);
    if (s.cancelled.load())
        return;
    sapi5::StreamEvent done;
    done.type = sapi5::StreamEvent::TextDone;
    done.stream = s.stream;
    s.channel->post(done);
    s.sink->endStream(s);
}

qint64 TTTS::FileMsWritten() const { return m_file ? timeOf(m_file->BytesWritten()) : -1; }

qint64 TTTS::timeOf(qint64 bytes) const { return bytes / 2 * 1000 / std::max(1, m_rate); }

void TTTS::deliver(const sapi5::StreamEvent &e)
{
    if (!m_pending.contains(e.stream) || e.stream <= m_channel->purgedUpTo())
        return;
    const qint64 time = timeOf(e.streamPosition);
    switch (e.type) {
    case sapi5::StreamEvent::StartStream:
        // The audio starts with the first text after a stop.
        if (!m_audioOn) {
            m_audioOn = true;
            if (OnAudioStart)
                OnAudioStart(this, time);
        }
        if (OnTextDataStarted)
            OnTextDataStarted(this);
        break;
    case sapi5::StreamEvent::Word:
        if (OnWordPosition)
            OnWordPosition(this, time, int(e.charPosition));
        break;
    case sapi5::StreamEvent::TextDone:
        if (OnTextDataDone)
            OnTextDataDone(this);
        break;
    case sapi5::StreamEvent::EndStream:
        m_pending.remove(e.stream);
        if (m_pending.isEmpty()) {
            m_audioOn = false;
            if (OnAudioStop)
                OnAudioStop(this, time);
        }
        break;
    default:
        break;
    }
}

void TTTS::AudioPause()
{
    requireActive("AudioPause");
    m_channel->setPaused(true);
    if (m_sink)
        m_sink->wake();
}

void TTTS::AudioResume()
{
    requireActive("AudioResume");
    m_channel->setPaused(false);
    if (m_sink)
        m_sink->wake();
}

void TTTS::AudioReset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &job : m_queue)
            job->stream->cancelled = true;
        m_queue.clear();
        if (m_running)
            m_running->stream->cancelled = true;
    }
    if (m_streamCounter > 0) {
        if (m_sink)
            m_sink->purge(m_streamCounter);
        m_channel->purge(m_streamCounter);
    }
    m_channel->setPaused(false);
    m_channel->wakeAll();
    if (m_sink)
        m_sink->wake();
    m_pending.clear();
    m_audioOn = false;
}

bool TTTS::WaitUntilDone(int timeoutMs) { return m_channel->waitComplete(m_streamCounter, timeoutMs); }

void TTTS::CheckOutput() const
{
    if (!m_file)
        return;
    try {
        m_file->Seek();
    } catch (const EOleSysError &e) {
        throw ESpeechError(e.Message(), e.ErrorCode());
    }
}

// ---- attributes ---------------------------------------------------------------------------

int TTTS::probe(int &value, int extreme, int lo, int hi)
{
    const int was = value;
    value = std::clamp(extreme, lo, hi);
    const int read = value;
    value = was;
    return read;
}

int TTTS::Pitch() const
{
    requireActive("Pitch");
    return m_pitch;
}

void TTTS::SetPitch(int hz)
{
    requireActive("Pitch");
    m_pitch = std::clamp(hz, sapi4::kMinPitchHz, sapi4::kMaxPitchHz);
}

int TTTS::MinPitch()
{
    requireActive("MinPitch");
    return probe(m_pitch, 0, sapi4::kMinPitchHz, sapi4::kMaxPitchHz);
}

int TTTS::MaxPitch()
{
    requireActive("MaxPitch");
    return probe(m_pitch, 0xFFFF, sapi4::kMinPitchHz, sapi4::kMaxPitchHz);
}

int TTTS::Speed() const
{
    requireActive("Speed");
    return m_speed;
}

void TTTS::SetSpeed(int wordsPerMinute)
{
    requireActive("Speed");
    m_speed = std::clamp(wordsPerMinute, sapi4::kMinWpm, sapi4::kMaxWpm);
}

int TTTS::MinSpeed()
{
    requireActive("MinSpeed");
    return probe(m_speed, 0, sapi4::kMinWpm, sapi4::kMaxWpm);
}

int TTTS::MaxSpeed()
{
    requireActive("MaxSpeed");
    return probe(m_speed, INT32_MAX, sapi4::kMinWpm, sapi4::kMaxWpm);
}

int TTTS::LeftVolume() const
{
    requireActive("LeftVolume");
    return m_left;
}

int TTTS::RightVolume() const
{
    requireActive("RightVolume");
    return m_right;
}

void TTTS::SetLeftVolume(int volume)
{
    requireActive("LeftVolume");
    m_left = std::clamp(volume, 0, kMaxVolume);
}

void TTTS::SetRightVolume(int volume)
{
    requireActive("RightVolume");
    m_right = std::clamp(volume, 0, kMaxVolume);
}

int TTTS::MinVolume()
{
    requireActive("MinVolume");
    return probe(m_left, 0, 0, kMaxVolume);
}

int TTTS::MaxVolume()
{
    requireActive("MaxVolume");
    return probe(m_left, INT32_MAX, 0, kMaxVolume);
}

int TTTS::RealTime() const
{
    requireActive("RealTime");
    return m_realTime;
}

void TTTS::SetRealTime(int factor)
{
    requireActive("RealTime");
    if (m_dest != odFile)
        throw ESpeechError(QStringLiteral("Only a file destination has a real-time factor"), kNotImplemented);
    m_realTime = std::max(0, factor);
}
