#include "platform/wma/WmaEncoder.h"

#include "platform/os/Exception.h"
#include "platform/os/OsServices.h"
#include "platform/os/WorkFiles.h"
#include "platform/audio/StreamEncoder.h"
#include "platform/os/PlatformLog.h"

#include <QFile>
#include <QFileInfo>


#include <cerrno>
#include <cstdio>
#include <unistd.h>


namespace wma {

namespace {
const int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};

// The rate the codec is given: below its lowest, its lowest (said in the log).
int codecRate(int kbps)
{
    if (kbps >= WMAEncoderX::kMinCodecBitRate)
        return kbps;
    os::log(QStringLiteral("WMA: %1 kbps is below what the codec takes; encoding at %2 kbps")
                .arg(kbps)
                .arg(WMAEncoderX::kMinCodecBitRate));
    return WMAEncoderX::kMinCodecBitRate;
}

// Encodes the wave `in` into `out` on the calling thread: written beside the target and renamed
// into place when complete. `percent` hears the progress, `stopped` is asked as it goes.
// esComplete, esCanceled or esError (with `error` set).
int encode(const QString &in, const QString &out, int rate, int kbps, int channels, const std::function<void(int)> &percent,
           const std::function<bool()> &stopped, QString *error)
{
    os::log(QStringLiteral("WMA encoding started"));
    const QFileInfo target(out);
    QString workError;
    const QByteArray temp =
        QFile::encodeName(os::createWorkFile(target.absolutePath(), u'.' + target.fileName(), QString(), &workError));
    bool cancelled = false;
    if (temp.isEmpty()) {
        *error = workError;
    } else {
        audio::EncodeTarget wanted;
        wanted.codec = audio::EncodeTarget::Wma;
        wanted.inputRate = wanted.outRate = rate;
        wanted.channels = channels;
        wanted.kbps = kbps;
        int lastPercent = -1;
        const bool done = audio::EncodeWaveFile(in, wanted, QFile::decodeName(temp), [&](int p) {
            if (p != lastPercent) {
                lastPercent = p;
                if (percent)
                    percent(p);
            }
            return !(stopped && stopped());
        }, error);
        cancelled = !done && error->isEmpty();
    }
    if (error->isEmpty() && !cancelled)
        os::setUserFileMode(QFile::decodeName(temp));
    if (error->isEmpty() && !cancelled && std::rename(temp.constData(), QFile::encodeName(out).constData()) != 0)
        *error = QStringLiteral("Cannot write %1").arg(out);
    if ((!error->isEmpty() || cancelled) && !temp.isEmpty())
        ::unlink(temp.constData());
    const int status = cancelled ? esCanceled : (error->isEmpty() ? esComplete : esError);
    os::log(QLatin1String(status == esComplete ? "WMA encoding complete" : status == esCanceled ? "WMA encoding canceled" : "WMA encoding error"));
    return status;
}

} // namespace

int RateOfIndex(int index) { return index >= 0 && index < 7 ? kRates[index] : -1; }

int IndexOfRate(int rate)
{
    for (int i = 0; i < 7; ++i)
        if (kRates[i] == rate)
            return i;
    return -1;
}

bool WMAEncoderX::ValidateSettings(int sampleRateIndex, int bitRate, bool stereo) const
{
    // The qualities the program offers: 6 to 192 kbit/s at the seven rates.
    Q_UNUSED(stereo);
    return RateOfIndex(sampleRateIndex) > 0 && bitRate >= 6 && bitRate <= 192;
}

void EncodeAndWait(const QString &wavPath, const QString &wmaPath, int kbps, int rate, bool stereo,
                   const std::function<void(int)> &progress, const std::function<bool()> &stop)
{
    if (!WMAEncoderX().ValidateSettings(IndexOfRate(rate), kbps, stereo))
        throw Exception(QStringLiteral("Sample rate is invalid"));
    if (stop && stop())
        throw Exception(QStringLiteral("WMA encoding canceled"));
    QString error;
    const int status = encode(wavPath, wmaPath, rate, codecRate(kbps), stereo ? 2 : 1, progress, stop, &error);
    if (status == esCanceled)
        throw Exception(QStringLiteral("WMA encoding canceled"));
    if (status == esError)
        throw Exception(QStringLiteral("WMA encoding error: ") + error);
}

} // namespace wma
