#include "app/RenderedAudio.h"

#include "audio/AudioFormats.h"
#include "audio/AudioEncoderUnit.h"
#include "audio/ITunesUnit.h"
#include "audio/LameUnit.h"
#include "platform/os/Exception.h"
#include "platform/os/OsServices.h"
#include "platform/audio/StreamEncoder.h"
#include "platform/os/WorkFiles.h"
#include "platform/wma/WmaEncoder.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/WavePostProcessing.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <stdlib.h>
#include <unistd.h>

namespace RenderedAudio {

namespace {

// A finished work file becomes the user's result: the user's file mode, moved into place.
void moveIntoPlace(const QString &work, const QString &target)
{
    os::setUserFileMode(work);
    const int rc = TFileUtils::MoveFileShell(work, target);
    if (rc != 0)
        throw Exception(QStringLiteral("cannot write %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(rc))));
}

// The tag of a spoken MP3, Opus, Ogg Vorbis, FLAC or M4B file; a failure is logged, never
// the run's.
void tagAudio(const QString &file, const id3::Tag &tag)
{
    QString tagError;
    if (!Mp3Tags::WriteTag(file, tag, &tagError))
        UtilsClass::LogMessageW(QStringLiteral("MP3 Tags Exception: ") + tagError);
}

// What the encoder library makes of a quality of Opus, Ogg Vorbis, FLAC or M4B: Opus is
// always encoded at 48 kHz, the others at the quality's rate.
audio::EncodeTarget libraryTarget(int format, const QString &quality)
{
    int kbps = 0, rate = 0;
    bool stereo = false;
    TPreferences::ParseAudioQuality(quality, kbps, rate, stereo);
    static const audio::EncodeTarget::Codec codecs[] = {audio::EncodeTarget::Opus, audio::EncodeTarget::Vorbis,
                                                        audio::EncodeTarget::Flac, audio::EncodeTarget::Aac};
    audio::EncodeTarget target;
    target.codec = codecs[format - audioformats::Opus];
    target.channels = stereo ? 2 : 1;
    target.inputRate = target.outRate = format == audioformats::Opus ? 48000 : rate;
    target.kbps = kbps;
    if (target.inputRate <= 0 || (format != audioformats::Flac && kbps <= 0))
        throw Exception(QStringLiteral("The quality \"%1\" is invalid for %2").arg(quality, audioformats::Label(format)));
    return target;
}

} // namespace

QString WorkFile(const QString &stem, const QString &ext, const QString &folder)
{
    const QString dir = folder.isEmpty() ? os::tempFolder() : QDir(folder).absolutePath() + u'/';
    if (dir.isEmpty())
        throw EQuillonException(os::tempFolderProblem());
    QString error;
    const QString path = os::createWorkFile(dir, stem, ext, &error);
    if (path.isEmpty())
        throw EQuillonException(error);
    return path;
}

bool PlanEncoding(TLectavoxTTS &tts, const QString &voice, int format, const QString &quality)
{
    tts.FileRun = {format, quality};
    tts.FileEncoding.reset();
    if (!audioformats::Encoded(format))
        return false;
    if (audioformats::Extended(format)) {
        tts.FileEncoding = libraryTarget(format, quality);
        return true;
    }
    int kbps = 0, rate = 0;
    bool stereo = false;
    TPreferences::ParseAudioQuality(quality, kbps, rate, stereo);
    audio::EncodeTarget target;
    target.channels = stereo ? 2 : 1;
    if (format == 2) {
        if (wma::IndexOfRate(rate) < 0 || kbps <= 0)
            throw Exception(QStringLiteral("Sample rate is invalid"));
        target.codec = audio::EncodeTarget::Wma;
        target.inputRate = target.outRate = rate;
        // Qualities below what the codec takes are encoded at its lowest rate.
        target.kbps = std::max(kbps, int(wma::WMAEncoderX::kMinCodecBitRate));
    } else {
        // As the wave-file path does: the engine's stream is resampled to the rate the table
        // gives for the quality (a combination outside it: the quality's own rate), and the
        // table may also change the rate the MP3 file is written at.
        const int engineRate = tts.FileRunRate(voice);
        int outRate = rate;
        int resample = TBaseAudioEncoder::ResampleRule(engineRate, kbps, target.channels, outRate);
        target.codec = audio::EncodeTarget::Mp3;
        target.inputRate = resample == 0 ? outRate : resample;
        target.outRate = outRate;
        target.kbps = kbps;
    }
    tts.FileEncoding = target;
    return true;
}

void CheckRoomForEncoding(int format, const QString &quality, qint64 characters, const QString &folder)
{
    if (!audioformats::Encoded(format))
        return;
    int kbps = QualityLists::EncodedKbps(format, quality);
    if (format == audioformats::Flac) {
        // Lossless speech takes about half of the wave's room.
        int b = 0, rate = 0;
        bool stereo = false;
        TPreferences::ParseAudioQuality(quality, b, rate, stereo);
        kbps = rate * 16 * (stereo ? 2 : 1) / 2000;
    }
    const qint64 need = static_cast<qint64>(kbps * 125.0 * characters / 25.0);
    const qint64 free = TFileUtils::DiskFreeBytes(folder);
    UtilsClass::LogMessageW(QStringLiteral("Encoded file of %1 characters needs at least %2; %3 free")
                                .arg(characters)
                                .arg(UtilsClass::FormatFileSize(need), free >= 0 ? UtilsClass::FormatFileSize(free)
                                                                                  : QStringLiteral("unknown")));
    constexpr qint64 kGuard = TSpeechAPI::kMinFreeSpace;
    if (free >= 0 && free - kGuard < need)
        throw EDiskFull(QStringLiteral("Not enough disk space in %1: the audio file needs at least %2 bytes and %3 are free "
                                       "beyond the 10 MB kept free")
                            .arg(folder)
                            .arg(need)
                            .arg(std::max<qint64>(0, free - kGuard)));
}

QString PrepareFileRun(TLectavoxTTS &tts, const QString &voice, int format, const QString &quality, qint64 characters,
                       const QString &target, const QString &waveFolder, bool *encoded)
{
    const QFileInfo result(target);
    *encoded = PlanEncoding(tts, voice, format, quality);
    if (!*encoded)
        return WorkFile(QStringLiteral(".lectavox-render"), QStringLiteral(".wav"), waveFolder);
    CheckRoomForEncoding(format, quality, characters, result.absolutePath());
    return WorkFile(u'.' + result.fileName(), QString(), result.absolutePath());
}

void Finish(const QString &wav, const QString &target, const id3::Tag &tag, int format, const QString &quality,
            QStringList &temps, const Progress &progress, bool encoded, const std::function<bool()> &stop)
{
    // A wave, or a file the run encoded itself, is finished: it becomes the user's, in place.
    if (encoded || format == 0) {
        moveIntoPlace(wav, target);
        if (format != audioformats::Wav && format != audioformats::Wma)
            tagAudio(target, tag);
        return;
    }
    // The wave is only read from here on: it goes with the run's other work files.
    if (!temps.contains(wav))
        temps << wav;
    Stage stage = Preparing;
    auto report = [&](int percent) {
        if (progress)
            progress(stage, percent);
    };
    auto enter = [&](Stage s) {
        stage = s;
        report(0);
    };
    auto goOn = [&](int percent) {
        report(percent);
        return !(stop && stop());
    };
    if (audioformats::Extended(format)) {
        // Encoded from the wave into a work file beside the target, then moved into place.
        const QString work = WorkFile(u'.' + QFileInfo(target).fileName(), QString(), QFileInfo(target).absolutePath());
        temps << work;
        enter(Encoding);
        QString error;
        if (!audio::EncodeWaveFile(wav, libraryTarget(format, quality), work, goOn, &error))
            throw Exception(error.isEmpty() ? QStringLiteral("%1 encoding canceled").arg(audioformats::Label(format)) : error);
        moveIntoPlace(work, target);
        tagAudio(target, tag);
        return;
    }
    int kbps = 0, rate = 0;
    bool stereo = false;
    TPreferences::ParseAudioQuality(quality, kbps, rate, stereo);
    const int channels = stereo ? 2 : 1;
    QString source = wav;
    if (format == 2) {
        // WMA always goes through 44.1 kHz stereo.
        source = WorkFile(QStringLiteral("wma"), QStringLiteral(".wav"));
        temps << source;
        enter(Preparing);
        WaveConversion::Convert(wav, source, 44100, 2, 16, report, stop);
        enter(Encoding);
        WaveConversion::ToWma(source, target, channels, rate, kbps, report, stop);
        return;
    }
    // The engine's wave is resampled to the rate the table gives for the quality
    // (a combination outside it: the quality's own rate); the table may also
    // change the rate the MP3 file is written at.
    const int engineRate = WaveConversion::SampleRate(wav);
    int outRate = rate;
    int resample = TBaseAudioEncoder::ResampleRule(engineRate, kbps, channels, outRate);
    if (resample == 0)
        resample = outRate;
    if (engineRate != resample || channels == 2) {
        source = WorkFile(QStringLiteral("resampled"), QStringLiteral(".wav"));
        temps << source;
        enter(Preparing);
        WaveConversion::Convert(wav, source, resample, channels, 16, report, stop);
    }
    enter(Encoding);
    if (!LameUnit::ConvertWavToMp3(source, target, kbps, outRate, channels, goOn))
        throw Exception(QStringLiteral("MP3 encoding canceled"));
    tagAudio(target, tag);
}

namespace {

// Characters that change how the rest of a name is shown (a name that reads backwards).
bool bidiControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The UTF-8 bytes of the code point starting at `text[i]` (a surrogate pair counts once, as 4).
int utf8Bytes(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return 4;
    return 3;
}

} // namespace

QString SafeFileName(const QString &title, const QString &extension)
{
    QString name;
    for (const QChar c : title.trimmed())
        name += (c.unicode() < 32 || c == QChar(0x7F) || bidiControl(c.unicode()) || QStringView(u"/\\?*:\"<>|").contains(c))
                    ? QChar(u'_')
                    : c;
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("_"));
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name[0] = u'_';
    if (name.isEmpty())
        name = QStringLiteral("Article");
    // Names are bytes on this system: keep the whole name within 255 of them, cut in one pass
    // after the last whole character that fits.
    const qsizetype budget = 255 - QFile::encodeName(extension).size();
    qsizetype bytes = 0, keep = 0;
    while (keep < name.size()) {
        const int n = utf8Bytes(name, keep);
        if (bytes + n > budget)
            break;
        bytes += n;
        keep += n == 4 ? 2 : 1;
    }
    name.truncate(keep);
    return name + extension;
}

} // namespace RenderedAudio
