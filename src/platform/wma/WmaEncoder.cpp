#include "platform/wma/WmaEncoder.h"

#include "platform/os/Exception.h"
#include "platform/os/OsServices.h"
#include "platform/os/WorkFiles.h"
#include "platform/audio/StreamEncoder.h"
#include "platform/os/PlatformLog.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>


#include <cerrno>
#include <cstdio>
#include <unistd.h>


namespace wma {

namespace {
const int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
}

int RateOfIndex(int index) { return index >= 0 && index < 7 ? kRates[index] : -1; }

int IndexOfRate(int rate)
{
    for (int i = 0; i < 7; ++i)
        if (kRates[i] == rate)
            return i;
    return -1;
}

WMAEncoderX::WMAEncoderX(QObject *parent) : QObject(parent) {}

WMAEncoderX::~WMAEncoderX() { Stop(true); }

bool WMAEncoderX::ValidateSettings(int sampleRateIndex, int bitRate, bool stereo) const
{
    // The qualities the program offers: 6 to 192 kbit/s at the seven rates.
    Q_UNUSED(stereo);
    return RateOfIndex(sampleRateIndex) > 0 && bitRate >= 6 && bitRate <= 192;
}

void WMAEncoderX::post(int percent, int status)
{
    QPointer<WMAEncoderX> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, percent, status] {
            if (self && self->OnEncodingStatus)
                self->OnEncodingStatus(percent, status);
        },
        Qt::QueuedConnection);
}

int WMAEncoderX::EncodeFile(const QString &wavPath, const QString &wmaPath)
{
    Stop(true);
    const int rate = RateOfIndex(SampleRate);
    int kbps = BitRate;
    if (kbps < kMinCodecBitRate) {
        os::log(QStringLiteral("WMA: %1 kbps is below what the codec takes; encoding at %2 kbps")
                    .arg(kbps)
                    .arg(kMinCodecBitRate));
        kbps = kMinCodecBitRate;
    }
    m_stop = false;
    m_running = true;
    m_error.clear();
    m_thread = std::thread([this, wavPath, wmaPath, rate, kbps] { run(wavPath, wmaPath, rate, kbps, EncodeStereo ? 2 : 1); });
    return 0;
}

void WMAEncoderX::Stop(bool)
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}

void WMAEncoderX::run(QString in, QString out, int rate, int kbps, int channels)
{
    post(0, esStarted);
    // Written beside the target and renamed into place when complete.
    const QFileInfo target(out);
    QString workError;
    const QByteArray temp =
        QFile::encodeName(os::createWorkFile(target.absolutePath(), u'.' + target.fileName(), QString(), &workError));
    QString error;
    bool cancelled = false;
    if (temp.isEmpty()) {
        error = workError;
    } else {
        audio::EncodeTarget wanted;
        wanted.codec = audio::EncodeTarget::Wma;
        wanted.inputRate = wanted.outRate = rate;
        wanted.channels = channels;
        wanted.kbps = kbps;
        int lastPercent = -1;
        const bool done = audio::EncodeWaveFile(in, wanted, QFile::decodeName(temp), [&](int percent) {
            if (percent != lastPercent) {
                lastPercent = percent;
                post(percent, esStarted);
            }
            return !m_stop.load();
        }, &error);
        cancelled = !done && error.isEmpty();
    }
    if (error.isEmpty() && !cancelled)
        os::setUserFileMode(QFile::decodeName(temp));
    if (error.isEmpty() && !cancelled &&
        std::rename(temp.constData(), QFile::encodeName(out).constData()) != 0)
        error = QStringLiteral("Cannot write %1").arg(out);
    if ((!error.isEmpty() || cancelled) && !temp.isEmpty())
        ::unlink(temp.constData());
    m_error = error;
    m_running = false;
    post(100, cancelled ? esCanceled : (error.isEmpty() ? esComplete : esError));
}

void EncodeAndWait(const QString &wavPath, const QString &wmaPath, int kbps, int rate, bool stereo,
                   const std::function<void(int)> &progress, const std::function<bool()> &stop)
{
    WMAEncoderX control;
    control.BitRate = kbps;
    control.SampleRate = IndexOfRate(rate);
    control.EncodeStereo = stereo;
    if (!control.ValidateSettings(control.SampleRate, control.BitRate, control.EncodeStereo))
        throw Exception(QStringLiteral("Sample rate is invalid"));
    QEventLoop loop;
    int status = -1;
    control.OnEncodingStatus = [&](int percent, int s) {
        if (progress)
            progress(percent);
        static const char *const texts[] = {"WMA encoding started", "WMA encoding complete", "WMA encoding canceled",
                                            "WMA encoding error"};
        if (s >= 0 && s <= 3 && (s != esStarted || percent == 0))
            os::log(QString::fromLatin1(texts[s]));
        if (s == esStarted && stop && stop() && control.IsEncoding())
            control.Stop(false);
        if (s != esStarted) {
            status = s;
            loop.quit();
        }
    };
    if (stop && stop())
        throw Exception(QStringLiteral("WMA encoding canceled"));
    control.EncodeFile(wavPath, wmaPath);
    if (status < 0)
        loop.exec();
    if (status == esCanceled)
        throw Exception(QStringLiteral("WMA encoding canceled"));
    if (status == esError)
        throw Exception(QStringLiteral("WMA encoding error: ") + control.LastError());
}

} // namespace wma
