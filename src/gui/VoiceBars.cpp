#include "gui/VoiceBars.h"

#include "audio/QuillonWaveUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

VoiceBars::VoiceBars(QWidget *parent) : QWidget(parent), m_volumeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("VoiceBars"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const struct {
        Bar &controls;
        const char *name, *caption, *unsupported;
    } bars[] = {{m_pitch, "Pitch", QT_TR_NOOP("Pitch"), QT_TR_NOOP("Voice does not support pitch adjustment")},
                {m_speed, "Speed", QT_TR_NOOP("Speed"), QT_TR_NOOP("Voice does not support speed adjustment")},
                {m_volume, "WaveVolume", QT_TR_NOOP("Volume"), nullptr}};
    for (const auto &[controls, name, caption, unsupportedText] : bars) {
        const QString base = QString::fromLatin1(name);
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(tr(caption) + u':', this);
        row->addWidget(label);
        auto *bar = new QSlider(Qt::Horizontal, this);
        bar->setObjectName(base + QStringLiteral("TrackBar"));
        controls.bar = bar;
        label->setBuddy(bar);
        bar->setAccessibleName(tr(caption));
        connect(bar, &QSlider::valueChanged, bar, [bar] { Describe(bar); });
        row->addWidget(bar, 1);
        auto *value = new QLabel(QStringLiteral("000"), this);
        value->setObjectName(base + QStringLiteral("ValueLabel"));
        controls.value = value;
        connect(bar, &QSlider::valueChanged, value,
                [value](int position) { value->setText(QString::number(position)); });
        row->addWidget(value);
        if (unsupportedText) {
            auto *unsupported = new QLabel(tr(unsupportedText), this);
            unsupported->setObjectName(base + QStringLiteral("NotSupportedLabel"));
            unsupported->hide();
            controls.unsupported = unsupported;
            row->addWidget(unsupported, 1);
        }
        column->addLayout(row);
    }
    connect(m_pitch.bar, &QSlider::valueChanged, this, &VoiceBars::pitchChanged);
    connect(m_speed.bar, &QSlider::valueChanged, this, &VoiceBars::speedChanged);
    m_volume.bar->setRange(0, 255);
    m_volume.bar->setPageStep(20);
    // The sound output takes the volume once the bar rests.
    m_volumeTimer->setSingleShot(true);
    connect(m_volumeTimer, &QTimer::timeout, this, &VoiceBars::setOutputVolume);
    connect(m_volume.bar, &QSlider::valueChanged, m_volumeTimer, [this] { m_volumeTimer->start(500); });
}

void VoiceBars::Describe(QSlider *bar)
{
    bar->setAccessibleDescription(tr("%1 %2 of %3").arg(bar->accessibleName()).arg(bar->value()).arg(bar->maximum()));
}

void VoiceBars::ShowVoice(TVoiceEntry *voice)
{
    UtilsClass::LogMessage("Entered UpdateVoiceControls");
    if (!voice)
        return;
    const bool unknown = voice->RangesUndetermined();
    // The engine is asked in one call that runs no events: nothing needs disabling (which would
    // flood screen readers with changes, and take the focus away).
    if (unknown)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (unknown && voice->SpeechAPI)
            voice->SpeechAPI->SetVoiceDefaultValues(voice);
        const struct {
            const Bar &controls;
            bool supported;
            int min, max, value;
        } bars[] = {{m_speed, voice->SpeedSupported, voice->SpeedMin, voice->SpeedMax, voice->Speed},
                    {m_pitch, voice->PitchSupported, voice->PitchMin, voice->PitchMax, voice->Pitch}};
        for (const auto &b : bars) {
            QSlider *bar = b.controls.bar;
            QLabel *value = b.controls.value, *unsupported = b.controls.unsupported;
            const QSignalBlocker block(bar);
            const bool on = b.supported && b.min <= b.max;
            bar->setVisible(on);
            value->setVisible(on);
            unsupported->setVisible(!on);
            if (on) {
                bar->setRange(b.min, b.max); // QSlider never lets the minimum pass the maximum
                bar->setValue(b.value);
                Describe(bar); // its signals are blocked here
                value->setText(QString::number(b.value));
            }
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("UpdateVoiceControls Exception: ") + QString::fromUtf8(e.what()));
    }
    if (unknown)
        QApplication::restoreOverrideCursor();
    UtilsClass::LogMessage("Exit UpdateVoiceControls");
}

void VoiceBars::ResetToDefaults(const TVoiceEntry &voice)
{
    m_pitch.bar->setValue(voice.PitchDefault);
    m_speed.bar->setValue(voice.SpeedDefault);
}

void VoiceBars::ShowOutputVolume()
{
    try {
        QSlider *bar = m_volume.bar;
        const QSignalBlocker block(bar);
        bar->setValue(int(std::lround(QuillonWave::GetWaveOutVolume() / 100.0 * 255)));
        Describe(bar);
        m_volume.value->setText(QString::number(bar->value()));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("AdjustWavVolumeTrackbar Exception: ") + QString::fromUtf8(e.what()));
    }
}

void VoiceBars::setOutputVolume()
{
    try {
        QuillonWave::SetWaveOutVolume(m_volume.bar->value() / 255.0 * 100.0);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("SetWavVolume Exception: ") + QString::fromUtf8(e.what()));
    }
}
