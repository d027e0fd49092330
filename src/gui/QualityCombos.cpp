#include "gui/QualityCombos.h"

#include "settings/PreferenceUnit.h"
#include "audio/AudioFormats.h"
#include "speech/WavePostProcessing.h"

#include <QComboBox>
#include <QLabel>

namespace QualityCombos {

void SetupQualityCombo(QLabel *label, QComboBox *combo, const QString &current, int outputFormat, int interfaceKind,
                       QLabel *note)
{
    if (note)
        QObject::disconnect(combo, nullptr, note, nullptr); // the list may be filled again for another format
    QStringList items;
    QualityLists::GetQualityList(items, interfaceKind, outputFormat);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(QualityLists::SelectedIndex(items, current, outputFormat));
    const bool enabled = audioformats::Encoded(outputFormat) || interfaceKind == 1;
    if (label)
        label->setEnabled(enabled);
    combo->setEnabled(enabled);
    if (note) {
        auto show = [note, outputFormat](const QString &item) { note->setText(QualityLists::EncodingNote(outputFormat, item)); };
        QObject::connect(combo, &QComboBox::currentTextChanged, note, show);
        show(combo->currentText());
    }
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
