#pragma once
// The quality lists of the output formats and the list of SAPI 4 rendering
// speeds.

#include <QString>
#include <QStringList>

#include <functional>

namespace QualityLists {
QStringList Mp3();
QStringList Wma();
QStringList Wav();
QStringList Opus();
QStringList Vorbis();
QStringList Flac();
QStringList M4b();
// The list for an output format (audioformats::Format); WAV needs SAPI 5
// (interface kind 1), else it is the single "Not available with Flite".
void GetQualityList(QStringList &strings, int interfaceKind, int outputFormat);
// The item a stored quality selects: equal ignoring case, else item 1 for
// the encoded formats and item 0 for WAV; -1 for an empty list.
int SelectedIndex(const QStringList &list, const QString &current, int outputFormat);
// The first item equal to `wanted` without regard to case, and with `ignoreBlanks` also with
// every blank removed from both ("32kbps 22.05kHz mono" finds "32 kbps   22.05 kHz   Mono");
// -1 when there is none.
int FindItem(const QStringList &list, const QString &wanted, bool ignoreBlanks);
// The bit rate (kbit/s) a quality item is really encoded at: WMA items below what the
// codec takes are encoded at its lowest rate; 0 for items without a bit rate (WAV, FLAC).
int EncodedKbps(int outputFormat, const QString &quality);
// What the user is told beside the chosen item when it is not encoded as it reads:
// "encoded at 24 kbps", else empty.
QString EncodingNote(int outputFormat, const QString &quality);
// The format of a command-line name (audioformats::FromName), -1 for any other name.
int FormatOfName(const QString &name);
// The speeds at which files are rendered: "As fast as possible" (no pacing: a file keeps no
// clock), then the multiples of real time "1x", "5x" … "50x", "60x" … "150x".
QStringList ConversionRates();
// The item of a "TTS_WaveConvRate" value: "As fast as possible" for 0, else value ÷ 256 + "x".
QString ConversionRateItem(int waveConvRate);
// The "TTS_WaveConvRate" value of an item of ConversionRates().
int ConversionRateOfItem(const QString &item);
} // namespace QualityLists

// The conversions of a rendered wave file, safe on any thread (they touch no widget and no
// setting): `progress` hears the percent done, `stop` is asked between pieces and ends the
// conversion with an error when it answers true.
namespace WaveConversion {
using Progress = std::function<void(int percent)>;
using Stop = std::function<bool()>;
// Resamples and converts a PCM wave file; raises EDiskFull before writing when space is short
// (TLectavoxTTS::ConversionSpace), and leaves no output behind on failure.
void Convert(const QString &input, const QString &output, int rate, int channels, int bits, const Progress &progress,
             const Stop &stop);
// Encodes a wave file to WMA; raises on failure, stop, a file of 4 GiB or more
// (EFileSizeException), a sample rate <= 0 (EInvalidWaveCode) or too little room (EDiskFull).
void ToWma(const QString &input, const QString &output, int channels, int rate, int bitRate, const Progress &progress,
           const Stop &stop);
// The sample rate of a wave file; raises with the reason when it cannot be read.
int SampleRate(const QString &file);
} // namespace WaveConversion
