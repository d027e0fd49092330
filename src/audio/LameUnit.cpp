#include "audio/LameUnit.h"

#include "platform/os/OsServices.h"
#include "platform/os/WorkFiles.h"
#include "audio/Stream64Unit.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"
#include "platform/audio/StreamEncoder.h"
#include "platform/lame/LameBinding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace LameUnit {

namespace {

quint32 le32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24; }
quint16 le16(const unsigned char *p) { return static_cast<quint16>(p[0] | p[1] << 8); }

// A work file beside the target, created at once.
QString tempBeside(const QString &target)
{
    const QFileInfo info(target);
    QString error;
    const QString path = os::createWorkFile(info.absolutePath(), u'.' + info.fileName(), QString(), &error);
    if (path.isEmpty())
        throw EQuillonException(QStringLiteral("FileStream Create: Cannot create file \"%1\". %2").arg(target, error));
    return path;
}

} // namespace

bool IsLameLoaded() { return lame::IsLoaded(); }

void DebugLameVersion()
{
    try {
        if (!IsLameLoaded()) {
            UtilsClass::LogMessage("Lame DLL is not loaded");
            return;
        }
        lame::BE_VERSION v;
        lame::beVersion(&v);
        UtilsClass::LogMessageW(QStringLiteral("Lame DLL Version: %1.%2").arg(v.byDLLMajorVersion).arg(v.byDLLMinorVersion));
        UtilsClass::LogMessageW(QStringLiteral("Lame Engine Version: %1.%2").arg(v.byMajorVersion).arg(v.byMinorVersion));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("DebugLameVersion Exception: ") + QString::fromUtf8(e.what()));
    }
}

WaveInfo ReadWaveInfo(const QString &wavPath)
{
    TFileStream64 in(wavPath, TFileStream64::fmOpenRead);
    unsigned char h[44];
    if (in.Read(h, 44) != 44)
        throw EInvalidWaveFile(QStringLiteral("Read Error reading wav header, IsRead < 44: ") + wavPath);
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVEfmt ", 8) != 0 || le16(h + 20) != 1 ||
        std::memcmp(h + 36, "data", 4) != 0)
        throw EInvalidWaveFile(QStringLiteral("%1 is not a PCM wave file").arg(wavPath));
    WaveInfo w;
    w.channels = le16(h + 22);
    w.sampleRate = static_cast<int>(le32(h + 24));
    w.bitsPerSample = le16(h + 34);
    w.dataBytes = in.GetSize() - 44;
    if (w.channels < 1 || w.channels > 2 || w.bitsPerSample != 16 || w.sampleRate <= 0)
        throw EInvalidWaveFile(QStringLiteral("%1 is not 16-bit mono or stereo PCM").arg(wavPath));
    return w;
}

bool LameRun(const QString &wavPath, const QString &mp3Path, int bitrateKbps, int sampleRate, int channels,
             const Progress &progress)
{
    UtilsClass::LogMessage("Starting Lame MP3 conversion");
    const WaveInfo info = ReadWaveInfo(wavPath);
    if (info.channels != channels || info.sampleRate != sampleRate)
        UtilsClass::LogMessageW(QStringLiteral("Wave file is %1 Hz, %2 channel(s); encoding as %3 Hz, %4 channel(s)")
                                    .arg(info.sampleRate)
                                    .arg(info.channels)
                                    .arg(sampleRate)
                                    .arg(channels));
    if (!QFileInfo(QFileInfo(mp3Path).absolutePath()).isDir())
        throw EQuillonException(QStringLiteral("FileStream Create: the folder of %1 does not exist").arg(mp3Path));

    const QString temp = tempBeside(mp3Path);
    bool cancelled = false;
    try {
        TFileStream64 in(wavPath, TFileStream64::fmOpenRead);
        // The samples go in as the wave file holds them; the encoder makes the asked rate.
        audio::EncodeTarget target;
        target.codec = audio::EncodeTarget::Mp3;
        target.inputRate = info.sampleRate;
        target.channels = info.channels;
        target.kbps = bitrateKbps;
        target.outRate = sampleRate;
        QString error;
        const std::unique_ptr<audio::StreamEncoder> encoder = audio::StreamEncoder::Create(target, temp, &error);
        if (!encoder)
            throw EQuillonException(error);
        unsigned char header[44];
        if (in.Read(header, 44) != 44)
            throw EQuillonException(QStringLiteral("Read Error reading wav header"));
        const int64_t total = in.GetSize() - 44;
        std::vector<int16_t> raw(static_cast<size_t>(4608 * info.channels));
        const int64_t frameBytes = 2LL * info.channels;
        int64_t done = 0;
        while (done < total) {
            const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(int64_t(raw.size()) * 2, total - done) / frameBytes * frameBytes);
            if (chunk == 0)
                break;
            const int32_t got = in.Read(raw.data(), chunk);
            if (got != chunk)
                throw EQuillonException(QStringLiteral("Read Error: IsRead = %1, ToRead = %2").arg(got).arg(chunk));
            if (!encoder->write(raw.data(), static_cast<size_t>(chunk / frameBytes)))
                break;
            done += chunk;
            if (progress && !progress(static_cast<int>(std::lround(done * 100.0 / (total + 0.5))))) {
                cancelled = true;
                break;
            }
        }
        if (!cancelled && !encoder->finish()) {
            if (encoder->errorNumber() == ENOSPC)
                throw EDiskFull(encoder->error());
            throw EQuillonException(encoder->error());
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("LameMP3 Exception: ") + QString::fromUtf8(e.what()));
        QFile::remove(temp);
        throw;
    }
    if (cancelled) {
        QFile::remove(temp);
        return false;
    }
    // An ordinary file of the user's, not a private work file.
    os::setUserFileMode(temp);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(mp3Path).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        throw EQuillonException(QStringLiteral("Cannot write %1: %2").arg(mp3Path, why));
    }
    return true;
}

bool ConvertWavToMp3(const QString &wavPath, const QString &mp3Path, int bitrateKbps, int sampleRate, int channels,
                     const Progress &progress)
{
    const qint64 need = TFileUtils::GetFileSize64(wavPath) / 2;
    const qint64 free = TFileUtils::DiskFreeBytes(QFileInfo(mp3Path).absolutePath());
    if (free >= 0 && free < need)
        throw EDiskFull(QStringLiteral("Not enough disk space for %1: %2 bytes needed, %3 bytes free")
                            .arg(mp3Path)
                            .arg(need)
                            .arg(free));
    return LameRun(wavPath, mp3Path, bitrateKbps, sampleRate, channels, progress);
}

} // namespace LameUnit
