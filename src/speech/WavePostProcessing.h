#pragma once
// The quality lists of the output formats and the list of SAPI 4 rendering
// speeds.

#include <QString>
#include <QStringList>

namespace QualityLists {
QStringList Mp3();
QStringList Wma();
QStringList Wav();
// The list for an output format (0 WAV, 1 MP3, 2 WMA); WAV needs SAPI 5
// (interface kind 1), else it is the single "Not available with SAPI4".
void GetQualityList(QStringList &strings, int interfaceKind, int outputFormat);
// The item a stored quality selects: equal ignoring case, else item 1 for
// MP3/WMA and item 0 for WAV; -1 for an empty list.
int SelectedIndex(const QStringList &list, const QString &current, int outputFormat);
// "1x", "5x" … "50x", "60x" … "150x".
QStringList ConversionRates();
QString ConversionRateItem(int waveConvRate); // "TTS_WaveConvRate" ÷ 256 + "x"
} // namespace QualityLists
