#include "audio/AudioEncoderUnit.h"

#include "platform/os/OsServices.h"
#include "platform/os/WorkFiles.h"
#include "audio/ITunesUnit.h"
#include "audio/LameUnit.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"
#include "platform/audio/WaveConverter.h"
#include "platform/wma/WmaEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace {

// A work file of this run, made at once so that no other file is reused.
QString workFile(const QString &folder, const QString &stem, const QString &extension)
{
    QString error;
    const QString path = os::createWorkFile(folder, stem, extension, &error);
    if (path.isEmpty())
        throw EQuillonException(error);
    return path;
}

} // namespace

TBaseAudioEncoder::TBaseAudioEncoder() { m_extension = QStringLiteral(".wav"); }
TBaseAudioEncoder::~TBaseAudioEncoder() = default;

std::unique_ptr<TBaseAudioEncoder> TBaseAudioEncoder::CreateEncoder(int kind)
{
    switch (kind) {
    case 1: return std::make_unique<TMP3Encoder>();
    case 2: return std::make_unique<TWMAEncoder>();
    default: return std::make_unique<TBaseAudioEncoder>();
    }
}

QString TBaseAudioEncoder::KindName() const
{
    switch (Kind) {
    case 1: return QCoreApplication::translate("TBaseAudioEncoder", "MP3");
    case 2: return QCoreApplication::translate("TBaseAudioEncoder", "WMA");
    default: return QCoreApplication::translate("TBaseAudioEncoder", "wav");
    }
}

void TBaseAudioEncoder::SetQuality(const QString &quality)
{
    Quality = quality;
    BitrateKbps = quality.section(u' ', 0, 0).toInt();
    Channels = quality.contains(QCoreApplication::translate("TBaseAudioEncoder", "Mono")) ? 1 : 2;
    const qsizetype hz = quality.indexOf(QLatin1String("Hz"));
    const QString rate = hz >= 7 ? quality.mid(hz - 7, 5) : QString();
    TargetRate = static_cast<int>(std::lround(UtilsClass::SafeStrToFloat(rate) * 1000.0));
    if (TargetRate == 11020)
        TargetRate = 11025;
}

void TBaseAudioEncoder::PrepareFiles(const QString &outputDir, const QString &tempDir, const QString &baseName)
{
    if (!QFileInfo(outputDir).isDir())
        throw Exception(
            QCoreApplication::translate("TBaseAudioEncoder", "Output Directory (%1) does not exist").arg(outputDir));
    if (!tempDir.trimmed().isEmpty() && !QFileInfo(tempDir).isDir()) {
        UtilsClass::LogMessageW(QStringLiteral("Creating Temp Directory ") + tempDir);
        if (!QDir().mkpath(tempDir))
            throw Exception(QCoreApplication::translate("TBaseAudioEncoder", "Error creating temporary directory: %1")
                                .arg(tempDir));
    }
    QString out = outputDir;
    while (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    if (Kind == 1 || Kind == 2) {
        const QString work = tempDir.trimmed().isEmpty() ? out : tempDir;
        Wav44File = workFile(work, QStringLiteral("temp44"), QStringLiteral(".wav"));
        WavFile = workFile(work, QStringLiteral("temp"), QStringLiteral(".wav"));
        TempOutFile = workFile(work, QStringLiteral("temp"), m_extension);
        OutputFile = out + u'/' + baseName + m_extension;
    } else {
        OutputFile = out + u'/' + baseName + QStringLiteral(".wav");
        WavFile = workFile(out, QStringLiteral("temp"), QStringLiteral(".wav"));
    }
}

int TBaseAudioEncoder::GetSampleRate(const QString &wavPath)
{
    audio::WaveFileInfo info;
    QString error;
    if (!audio::ReadWaveFileInfo(wavPath, &info, &error)) {
        UtilsClass::LogMessageW(QStringLiteral("GetSampleRate Exception: ") + error);
        throw EQuillonException(error);
    }
    return info.sampleRate;
}

int TBaseAudioEncoder::ResampleRule(int src, int kbps, int channels, int &T)
{
    int rate = 0;
    if (channels == 1) {
        const bool low = src == 8000 || src == 16000;
        switch (kbps) {
        case 16:
            if (low || src == 22050) {
                rate = 16000;
                if (T == 11025)
                    T = 16000;
            } else if (src == 11025) {
                rate = 11025;
            }
            break;
        case 32:
            if (low) {
                rate = 32000;
                if (T == 22050)
                    T = 32000;
            } else if (src == 11025 || src == 22050) {
                rate = 22050;
            }
            break;
        case 56:
            if (low) {
                rate = 48000;
                if (T == 44100)
                    T = 48000;
            } else if (src == 11025 || src == 22050) {
                rate = 44100;
            }
            break;
        case 24:
        case 40:
        case 48:
        case 64:
            if (low || src == 11025 || src == 22050)
                rate = T;
            break;
        default: break;
        }
    } else {
        const bool low = src == 8000 || src == 16000;
        const bool mid = src == 11025 || src == 22050;
        switch (kbps) {
        case 32:
            if (low) {
                rate = 16000;
                if (T == 11025 || T == 16000)
                    T = 16000;
            } else if (mid) {
                rate = 16000;
                T = 16000;
            }
            break;
        case 64:
            if (low) {
                rate = 32000;
                T = 32000;
            } else if (mid) {
                rate = T;
            }
            break;
        case 112:
            if (low) {
                rate = 48000;
                T = 48000;
            } else if (mid) {
                rate = T;
            }
            break;
        case 80:
        case 96:
        case 128:
        case 256:
            if (low || mid)
                rate = T;
            break;
        default: break;
        }
    }
    return rate;
}

void TBaseAudioEncoder::ChooseResampleRate() { ResampleRate = ResampleRule(SourceRate, BitrateKbps, Channels, TargetRate); }

void TBaseAudioEncoder::ConvertWaveFile(const QString &in, const QString &out, int bits, int channels, int rate)
{
    State = 1;
    const qint64 size = TFileUtils::GetFileSize64(in);
    UtilsClass::LogMessageW(QStringLiteral("Entered ConvertWaveFile [%1 %2 %3]").arg(bits).arg(channels).arg(rate));
    UtilsClass::LogMessageW(QStringLiteral("Infile: ") + in);
    UtilsClass::LogMessageW(QStringLiteral("OutFile: ") + out);
    UtilsClass::LogMessageW(QStringLiteral("Infile Size: %1").arg(size));
    try {
        const int inRate = GetSampleRate(in);
        qint64 need = size * static_cast<qint64>(std::nearbyint(double(rate) / inRate));
        if (channels == 2)
            need *= 2;
        need += 1048576;
        const qint64 free = TFileUtils::DiskFreeBytes(QFileInfo(out).absolutePath());
        if (free >= 0 && free < need)
            throw EDiskFull(QStringLiteral("Not enough disk space to convert %1: %2 bytes needed, %3 bytes free")
                                .arg(in)
                                .arg(need)
                                .arg(free));
        if (OnConvertStart)
            OnConvertStart(this);
        QString error;
        const bool ok = audio::ConvertPcmWave(in, out, bits, channels, rate,
                                              [this](int percent) {
                                                  if (OnProgress)
                                                      OnProgress(this, percent);
                                                  return !Cancelled;
                                              },
                                              &error);
        if (!ok && !Cancelled)
            throw EQuillonException(error);
        UtilsClass::LogMessageW(QStringLiteral("Outfile size: %1").arg(TFileUtils::GetFileSize64(out)));
    } catch (const std::exception &e) {
        const auto *ex = dynamic_cast<const Exception *>(&e);
        UtilsClass::LogMessageW(QStringLiteral("ConvertWaveFile ") +
                                QString::fromLatin1(ex ? ex->ClassName() : "Exception") + QStringLiteral(" : ") + ExceptionText(e));
        QFile::remove(out);
        throw;
    }
}

void TBaseAudioEncoder::NotifyEncodeStart()
{
    State = 2;
    if (OnEncodeStart)
        OnEncodeStart(this);
}

void TBaseAudioEncoder::DeleteWorkFiles()
{
    for (const QString &f : {WavFile, Wav44File, TempOutFile, OutputFile})
        if (!f.isEmpty())
            QFile::remove(f);
}

void TBaseAudioEncoder::checkSpace(qint64 need)
{
    const QString tempDir = QFileInfo(TempOutFile).absolutePath();
    const QString outDir = QFileInfo(OutputFile).absolutePath();
    const qint64 freeTemp = TFileUtils::DiskFreeBytes(tempDir);
    const qint64 freeOut = TFileUtils::DiskFreeBytes(outDir);
    if (QFileInfo(tempDir).canonicalFilePath() != QFileInfo(outDir).canonicalFilePath() && freeTemp >= 0 &&
        freeTemp < need)
        throw EDiskFull(QStringLiteral("Not enough disk space in %1: %2 bytes needed, %3 bytes free")
                            .arg(tempDir)
                            .arg(need)
                            .arg(freeTemp));
    if (freeOut >= 0 && freeOut < need)
        throw EDiskFull(QStringLiteral("Not enough disk space in %1: %2 bytes needed, %3 bytes free")
                            .arg(outDir)
                            .arg(need)
                            .arg(freeOut));
}

void TBaseAudioEncoder::FinishEncoding()
{
    State = 0;
    if (OnFinish)
        OnFinish(this);
    if (Kind != 1 && Kind != 2)
        return;
    QFile::remove(WavFile);
    QFile::remove(Wav44File);
    if (Cancelled) {
        // The result is written to a work file first: a file of the target's name is an
        // earlier one of the user's and stays.
        QFile::remove(TempOutFile);
        return;
    }
    if (QFileInfo::exists(OutputFile))
        QFile::remove(OutputFile);
    os::setUserFileMode(TempOutFile);
    const int rc = TFileUtils::MoveFileShell(TempOutFile, OutputFile);
    if (rc != 0)
        throw EQuillonException(QStringLiteral("Cannot move %1 to %2: %3")
                                    .arg(TempOutFile, OutputFile, QString::fromLocal8Bit(std::strerror(rc))));
}

void TBaseAudioEncoder::Encode() { throw Exception(QStringLiteral("Abstract Encode called")); }

void TBaseAudioEncoder::Cancel() { Cancelled = true; }

// ---- MP3 ------------------------------------------------------------------------------

TMP3Encoder::TMP3Encoder()
{
    Kind = 1;
    m_extension = QStringLiteral(".mp3");
}

void TMP3Encoder::Encode()
{
    SourceRate = GetSampleRate(WavFile);
    ChooseResampleRate();
    if (ResampleRate == 0)
        ResampleRate = TargetRate; // a combination outside the table: the quality's own rate
    if (ResampleRate != SourceRate || Channels == 2) {
        ConvertWaveFile(WavFile, Wav44File, 16, Channels, ResampleRate);
        if (!QFile::remove(WavFile))
            UtilsClass::LogMessageW(QStringLiteral("Delete Wav Exception: ") + WavFile);
        WavFile = Wav44File;
    }
    if (Cancelled) {
        FinishEncoding(); // removes the work files
        return;
    }
    checkSpace(TFileUtils::GetFileSize64(WavFile) / 2);
    NotifyEncodeStart();
    LameUnit::LameRun(WavFile, TempOutFile, BitrateKbps, TargetRate, Channels, [this](int percent) {
        if (OnProgress)
            OnProgress(this, percent);
        return !Cancelled;
    });
    FinishEncoding();
}

void TMP3Encoder::FinishEncoding()
{
    TBaseAudioEncoder::FinishEncoding();
    if (Cancelled)
        return;
    QString error;
    if (!Mp3Tags::WriteEncoderTag(OutputFile, VoiceName, &error)) {
        UtilsClass::LogMessageW(QStringLiteral("MP3 FinishEncoding Exception writing tags: ") + error);
        throw EQuillonException(error);
    }
}

// ---- WMA ------------------------------------------------------------------------------

TWMAEncoder::TWMAEncoder()
{
    Kind = 2;
    m_extension = QStringLiteral(".wma");
}

TWMAEncoder::~TWMAEncoder() = default;

void TWMAEncoder::Encode()
{
    ConvertWaveFile(WavFile, Wav44File, 16, 2, 44100);
    if (Cancelled) {
        FinishEncoding(); // removes the work files
        return;
    }
    if (!QFile::remove(WavFile))
        UtilsClass::LogMessageW(QStringLiteral("Delete Wav Exception: ") + WavFile);
    WavFile = Wav44File;
    checkSpace(TFileUtils::GetFileSize64(WavFile) / 2);
    NotifyEncodeStart();
    try {
        if (TFileUtils::GetFileSize64(WavFile) >= (qint64(1) << 32))
            throw EFileSizeException(QStringLiteral("Input wav file size exceeded"));
        wma::EncodeAndWait(WavFile, TempOutFile, BitrateKbps, TargetRate, Channels == 2,
                           [this](int percent) {
                               if (OnProgress)
                                   OnProgress(this, percent);
                           },
                           [this] { return Cancelled; });
    } catch (const std::exception &e) {
        // A cancelled run ends quietly, as the MP3 encoder's does: the caller asked for it.
        if (!Cancelled) {
            UtilsClass::LogMessageW(QStringLiteral("WMA Encoding Error: ") + ExceptionText(e));
            QFile::remove(WavFile);
            throw;
        }
    }
    FinishEncoding();
}
