#include "gui/QualityCombos.h"

#include "settings/PreferenceUnit.h"
#include "speech/WavePostProcessing.h"

#include <QComboBox>
#include <QLabel>

namespace QualityCombos {

void SetupQualityCombo(QLabel *label, QComboBox *combo, const QString &current, int outputFormat, int interfaceKind)
{
    QStringList items;
    QualityLists::GetQualityList(items, interfaceKind, outputFormat);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(QualityLists::SelectedIndex(items, current, outputFormat));
    const bool enabled = outputFormat == 1 || outputFormat == 2 || interfaceKind == 1;
    if (label)
        label->setEnabled(enabled);
    combo->setEnabled(enabled);
}

void FillConvRateCombo(QComboBox *combo, int waveConvRate)
{
    combo->clear();
    combo->addItems(QualityLists::ConversionRates());
    combo->setCurrentIndex(combo->findText(QualityLists::ConversionRateItem(waveConvRate)));
}

void FillConvRateCombo(QComboBox *combo)
{
    FillConvRateCombo(combo, TPreferences::Instance()->TTS_WaveConvRate());
}

} // namespace QualityCombos
