#include "speech/WavePostProcessing.h"

#include "audio/AudioFormats.h"

#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/audio/WaveConverter.h"
#include "platform/wma/WmaEncoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace QualityLists {

QStringList Mp3()
{
    return {QStringLiteral("16 kbps   11.02 kHz   Mono"),  QStringLiteral("24 kbps   16.00 kHz   Mono"),
            QStringLiteral("32 kbps   22.05 kHz   Mono"),  QStringLiteral("40 kbps   22.05 kHz   Mono"),
            QStringLiteral("40 kbps   32.00 kHz   Mono"),  QStringLiteral("48 kbps   22.05 kHz   Mono"),
            QStringLiteral("48 kbps   32.00 kHz   Mono"),  QStringLiteral("56 kbps   44.10 kHz   Mono"),
            QStringLiteral("64 kbps   44.10 kHz   Mono"),  QStringLiteral("64 kbps   48.00 kHz   Mono"),
            QStringLiteral("32 kbps   11.02 kHz   Stereo"), QStringLiteral("64 kbps   22.05 kHz   Stereo"),
            QStringLiteral("80 kbps   22.05 kHz   Stereo"), QStringLiteral("80 kbps   32.00 kHz   Stereo"),
            QStringLiteral("96 kbps   22.05 kHz   Stereo"), QStringLiteral("96 kbps   32.00 kHz   Stereo"),
            QStringLiteral("112 kbps  44.10 kHz   Stereo"), QStringLiteral("128 kbps  44.10 kHz   Stereo"),
            QStringLiteral("128 kbps  48.00 kHz   Stereo"), QStringLiteral("256 kbps  44.10 kHz   Stereo"),
            QStringLiteral("256 kbps  48.00 kHz   Stereo")};
}

QStringList Wma()
{
    return {QStringLiteral("6 kbps     8.00 kHz   Mono"),  QStringLiteral("10 kbps   11.02 kHz   Mono"),
            QStringLiteral("12 kbps   16.00 kHz   Mono"),  QStringLiteral("16 kbps   16.00 kHz   Mono"),
            QStringLiteral("16 kbps   22.05 kHz   Mono"),  QStringLiteral("20 kbps   32.00 kHz   Mono"),
            QStringLiteral("32 kbps   44.10 kHz   Mono"),  QStringLiteral("16 kbps   16.00 kHz   Stereo"),
            QStringLiteral("32 kbps   22.05 kHz   Stereo"), QStringLiteral("40 kbps   32.00 kHz   Stereo"),
            QStringLiteral("48 kbps   32.00 kHz   Stereo"), QStringLiteral("48 kbps   44.10 kHz   Stereo"),
            QStringLiteral("64 kbps   44.10 kHz   Stereo"), QStringLiteral("80 kbps   44.10 kHz   Stereo"),
            QStringLiteral("96 kbps   44.10 kHz   Stereo"), QStringLiteral("128 kbps  44.10 kHz   Stereo"),
            QStringLiteral("128 kbps  48.00 kHz   Stereo"), QStringLiteral("160 kbps  44.10 kHz   Stereo")};
}

QStringList Opus()
{
    // Opus is always decoded at 48 kHz.
    return {QStringLiteral("16 kbps   48.00 kHz   Mono"),  QStringLiteral("24 kbps   48.00 kHz   Mono"),
            QStringLiteral("32 kbps   48.00 kHz   Mono"),  QStringLiteral("48 kbps   48.00 kHz   Mono"),
            QStringLiteral("64 kbps   48.00 kHz   Mono"),  QStringLiteral("48 kbps   48.00 kHz   Stereo"),
            QStringLiteral("64 kbps   48.00 kHz   Stereo"), QStringLiteral("96 kbps   48.00 kHz   Stereo"),
            QStringLiteral("128 kbps  48.00 kHz   Stereo")};
}

QStringList Vorbis()
{
    return {QStringLiteral("24 kbps   16.00 kHz   Mono"),  QStringLiteral("32 kbps   22.05 kHz   Mono"),
            QStringLiteral("48 kbps   22.05 kHz   Mono"),  QStringLiteral("64 kbps   44.10 kHz   Mono"),
            QStringLiteral("64 kbps   22.05 kHz   Stereo"), QStringLiteral("96 kbps   44.10 kHz   Stereo"),
            QStringLiteral("128 kbps  44.10 kHz   Stereo")};
}

QStringList Flac()
{
    return {QStringLiteral("16.00 kHz   16 Bit   Mono"),  QStringLiteral("22.05 kHz   16 Bit   Mono"),
            QStringLiteral("44.10 kHz   16 Bit   Mono"),  QStringLiteral("48.00 kHz   16 Bit   Mono"),
            QStringLiteral("44.10 kHz   16 Bit   Stereo"), QStringLiteral("48.00 kHz   16 Bit   Stereo")};
}

QStringList M4b()
{
    return {QStringLiteral("32 kbps   22.05 kHz   Mono"),  QStringLiteral("48 kbps   22.05 kHz   Mono"),
            QStringLiteral("64 kbps   44.10 kHz   Mono"),  QStringLiteral("64 kbps   22.05 kHz   Stereo"),
            QStringLiteral("96 kbps   44.10 kHz   Stereo"), QStringLiteral("128 kbps  44.10 kHz   Stereo")};
}

int EncodedKbps(int outputFormat, const QString &quality)
{
    if (!audioformats::Encoded(outputFormat))
        return 0;
    const int kbps = quality.section(u' ', 0, 0).toInt();
    return outputFormat == 2 && kbps > 0 ? std::max(kbps, int(wma::WMAEncoderX::kMinCodecBitRate)) : kbps;
}

QString EncodingNote(int outputFormat, const QString &quality)
{
    const int encoded = EncodedKbps(outputFormat, quality);
    if (encoded == quality.section(u' ', 0, 0).toInt())
        return QString();
    return QCoreApplication::translate("QualityLists", "encoded at %1 kbps").arg(encoded);
}

QStringList Wav()
{
    return {QStringLiteral("Default for voice"),          QStringLiteral("8.00 kHz   8 Bit   Mono"),
            QStringLiteral("11.02 kHz   8 Bit   Mono"),   QStringLiteral("16.00 kHz   8 Bit   Mono"),
            QStringLiteral("8.00 kHz   16 Bit   Mono"),   QStringLiteral("11.02 kHz   16 Bit   Mono"),
            QStringLiteral("16.00 kHz   16 Bit   Mono"),  QStringLiteral("22.05 kHz   16 Bit   Mono"),
            QStringLiteral("44.10 kHz   16 Bit   Mono"),  QStringLiteral("48.00 kHz   16 Bit   Mono"),
            QStringLiteral("48.00 kHz   16 Bit   Stereo")};
}

void GetQualityList(QStringList &strings, int interfaceKind, int outputFormat)
{
    strings.clear();
    if (outputFormat == audioformats::Mp3)
        strings = Mp3();
    else if (outputFormat == audioformats::Wma)
        strings = Wma();
    else if (outputFormat == audioformats::Opus)
        strings = Opus();
    else if (outputFormat == audioformats::Vorbis)
        strings = Vorbis();
    else if (outputFormat == audioformats::Flac)
        strings = Flac();
    else if (outputFormat == audioformats::M4b)
        strings = M4b();
    else if (interfaceKind == 1)
        strings = Wav();
    else
        strings << QCoreApplication::translate("QualityLists", "Not available with Flite");
}

int SelectedIndex(const QStringList &list, const QString &current, int outputFormat)
{
    if (list.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(current, Qt::CaseInsensitive) == 0)
            return i;
    return audioformats::Encoded(outputFormat) && list.size() > 1 ? 1 : 0;
}

int FindItem(const QStringList &list, const QString &wanted, bool ignoreBlanks)
{
    const auto squeeze = [ignoreBlanks](QString s) {
        if (ignoreBlanks)
            s.remove(u' ');
        return s;
    };
    const QString w = squeeze(wanted);
    for (int i = 0; i < list.size(); ++i)
        if (squeeze(list[i]).compare(w, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FormatOfName(const QString &name) { return audioformats::FromName(name); }

namespace {
QString unpacedItem() { return QCoreApplication::translate("QualityLists", "As fast as possible"); }
} // namespace

QStringList ConversionRates()
{
    QStringList out{unpacedItem(), QStringLiteral("1x")};
    for (int i = 5; i <= 50; i += 5)
        out << QStringLiteral("%1x").arg(i);
    for (int i = 60; i <= 150; i += 10)
        out << QStringLiteral("%1x").arg(i);
    return out;
}

QString ConversionRateItem(int waveConvRate)
{
    return waveConvRate <= 0 ? unpacedItem() : QStringLiteral("%1x").arg(waveConvRate / 256);
}

int ConversionRateOfItem(const QString &item)
{
    return item == unpacedItem() ? 0 : QString(item).remove(u'x').toInt() << 8;
}

} // namespace QualityLists

// ---- the controller's wave post-processing and error reporter --------------------------

namespace {

QString supportSentence()
{
    return QCoreApplication::translate("TLectavoxTTS", "Please contact Lectavox support for help.");
}

const QString kDefaultSizeHelp = QStringLiteral("https://lectavox.example.org/help/audio-files");
const QString kDefaultSapiHelp = QStringLiteral("https://lectavox.example.org/help/speech-engines");

void box(const QString &message)
{
    QuillonTools::MessageDialog(message + QStringLiteral("\n\n") + supportSentence(), QString(), QuillonTools::mtError,
                                QuillonTools::btn(QuillonTools::mbOK));
}

} // namespace

QString TLectavoxTTS::SapiHelpUrl() { return kDefaultSapiHelp; }

namespace WaveConversion {

void Convert(const QString &input, const QString &output, int rate, int channels, int bits, const Progress &progress,
             const Stop &stop)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered ConvertWaveFile [%1 %2 %3]").arg(bits).arg(channels).arg(rate));
    UtilsClass::LogMessageW(QStringLiteral("Infile: ") + input);
    UtilsClass::LogMessageW(QStringLiteral("OutFile: ") + output);
    try {
        const qint64 size = TFileUtils::GetFileSize64(input);
        UtilsClass::LogMessageW(QStringLiteral("Infile Size: %1").arg(size));
        const qint64 free = TFileUtils::DiskFreeBytes(QFileInfo(output).absolutePath());
        const int inRate = SampleRate(input);
        const qint64 need = TLectavoxTTS::ConversionSpace(size, inRate, rate, channels);
        if (free >= 0 && free < need)
            throw EDiskFull(QCoreApplication::translate("TLectavoxTTS",
                                                        "Not enough disk space for %1: %2 bytes needed, %3 bytes free")
                                .arg(output)
                                .arg(need)
                                .arg(free));
        QString error;
        if (!audio::ConvertPcmWave(input, output, bits, channels, rate,
                                   [&](int percent) {
                                       if (progress)
                                           progress(percent);
                                       return !(stop && stop());
                                   },
                                   &error))
            throw EQuillonException(
                error.isEmpty() ? QCoreApplication::translate("TLectavoxTTS", "Conversion cancelled") : error);
        UtilsClass::LogMessageW(QStringLiteral("Outfile size: %1").arg(TFileUtils::GetFileSize64(output)));
    } catch (const std::exception &e) {
        const auto *ex = dynamic_cast<const Exception *>(&e);
        UtilsClass::LogMessageW(QStringLiteral("ConvertWaveFile ") + QString::fromLatin1(ex ? ex->ClassName() : "Exception") +
                                QStringLiteral(" : ") + ExceptionText(e));
        if (QFileInfo::exists(output))
            QFile::remove(output);
        throw;
    }
}

int SampleRate(const QString &file)
{
    audio::WaveFileInfo info;
    QString error;
    if (!audio::ReadWaveFileInfo(file, &info, &error))
        throw EQuillonException(error);
    if (info.sampleRate <= 0)
        throw EQuillonException(QStringLiteral("%1 is not a valid wave file").arg(file));
    return info.sampleRate;
}

void ToWma(const QString &input, const QString &output, int channels, int rate, int bitRate, const Progress &progress,
           const Stop &stop)
{
    UtilsClass::LogMessage("Entered ConvertToWMA");
    UtilsClass::LogMessageW(QStringLiteral("InputFile : ") + input);
    UtilsClass::LogMessageW(QStringLiteral("OutputFile: ") + output);
    UtilsClass::LogMessageW(QStringLiteral("BitRate   : %1").arg(bitRate));
    UtilsClass::LogMessageW(QStringLiteral("SampleRate: %1").arg(rate));
    UtilsClass::LogMessageW(QStringLiteral("Channels  : %1").arg(channels));
    try {
        const qint64 size = TFileUtils::GetFileSize64(input);
        if (size >= (qint64(1) << 32))
            throw EFileSizeException(QStringLiteral("Input wav file size exceeded"));
        if (rate <= 0)
            throw EInvalidWaveCode(QStringLiteral("The sample rate %1 is not valid").arg(rate));
        const qint64 free = TFileUtils::DiskFreeBytes(QFileInfo(output).absolutePath());
        if (free >= 0 && free < size / 2)
            throw EDiskFull(QCoreApplication::translate("TLectavoxTTS",
                                                        "Not enough disk space for %1: %2 bytes needed, %3 bytes free")
                                .arg(output)
                                .arg(size / 2)
                                .arg(free));
        wma::EncodeAndWait(input, output, bitRate, rate, channels == 2, progress, stop);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("WMA Encoding Error: ") + ExceptionText(e));
        throw;
    }
}

} // namespace WaveConversion

qint64 TLectavoxTTS::ConversionSpace(qint64 inputSize, int inputRate, int rate, int channels)
{
    qint64 need = inputSize * static_cast<qint64>(std::nearbyint(double(rate) / inputRate));
    if (channels == 2)
        need *= 2;
    return need + 1048576;
}

bool TLectavoxTTS::CanCreateWMAEncoder()
{
    try {
        wma::WMAEncoderX control;
        return true;
    } catch (...) {
        return false;
    }
}

void TLectavoxTTS::ShowSpeechError(const std::exception &e, const QString &context)
{
    UtilsClass::LogMessageW(context + QStringLiteral(": ") + ExceptionText(e));
    if (const auto *ole = dynamic_cast<const EOleSysError *>(&e)) {
        ShowSpeechErrorCode(ole->ErrorCode(), context, &e);
        return;
    }
    box(ExceptionText(e));
}

void TLectavoxTTS::ShowSpeechErrorCode(int code, const QString &context, const std::exception *e)
{
    QString log, key, message, fallback;
    const QString size = LXConstants::FileSizeExceededText();
    switch (static_cast<uint32_t>(code)) {
    case 1:
        log = context + QStringLiteral(": Wav File Exceeded");
        key = QStringLiteral("URL_WAV_FILE_EXCEEDED");
        fallback = kDefaultSizeHelp;
        message = size;
        break;
    case 2:
        log = context + QStringLiteral(": Disk Full");
        key = QStringLiteral("URL_DISK_FULL");
        fallback = kDefaultSizeHelp;
        message = LXConstants::DiskFullText();
        break;
    case 4:
        log = context + QStringLiteral(": Invalid Wav File");
        message = QCoreApplication::translate("TLectavoxTTS", "The wav file created is not valid");
        break;
    case 5:
        log = context + QStringLiteral(": Resampled wav file size exceeded");
        key = QStringLiteral("URL_RESAMPLE_SIZE_EXCEEDED");
        fallback = kDefaultSizeHelp;
        message = LXConstants::FileSizeExceededAdviceText();
        break;
    case 0x80040154u:
        log = context + QStringLiteral(": ") + (e ? ExceptionText(*e) : QString());
        key = QStringLiteral("URL_SAPI_NOT_REGISTERED");
        fallback = kDefaultSapiHelp;
        message = QCoreApplication::translate("TLectavoxTTS",
                                              "A Sapi or Engine component required by Lectavox is not installed correctly");
        break;
    case 0x80045042u:
        log = context + QStringLiteral(": ") + (e ? ExceptionText(*e) : QString());
        message = QCoreApplication::translate("TSpeechAPI", "The xml parser failed due to bad syntax.");
        break;
    case 0x80045043u:
        log = context + QStringLiteral(": ") + (e ? ExceptionText(*e) : QString());
        message = QCoreApplication::translate(
            "TSpeechAPI", "The xml parser failed to load a required resource (e.g., voice, phoneconverter, etc.).");
        break;
    default:
        if (e) {
            log = context + QStringLiteral(": ") + ExceptionText(*e);
            message = ExceptionText(*e);
        } else {
            log = context + QStringLiteral(": Unknown error");
            message = QCoreApplication::translate("TLectavoxTTS", "An unknown speech error occurred");
        }
        break;
    }
    UtilsClass::LogMessageW(log);
    if (!key.isEmpty())
        UtilsClass::LaunchWebURL(key, fallback);
    box(message);
}
