#pragma once
// Fills the quality and write-speed lists of the option and batch windows
// from the shared quality lists.

#include <QString>

class QComboBox;
class QLabel;

namespace QualityCombos {
// Fills `combo` with the list of `outputFormat` (0 WAV, 1 MP3, 2 WMA) and
// selects the item equal to `current` without regard to case, else item 1
// for MP3/WMA and item 0 for WAV. Label and list are enabled when the format
// is MP3/WMA or the interface kind is 1 (SAPI 5). `note`, when given, shows beside the
// list how the chosen item is really encoded ("encoded at 24 kbps"), following the choice.
void SetupQualityCombo(QLabel *label, QComboBox *combo, const QString &current, int outputFormat, int interfaceKind,
                       QLabel *note = nullptr);
// Fills the write-speed list and selects the "TTS_WaveConvRate" item, or
// nothing when the stored speed is not in the list.
void FillConvRateCombo(QComboBox *combo);
void FillConvRateCombo(QComboBox *combo, int waveConvRate);
} // namespace QualityCombos
