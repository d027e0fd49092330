#pragma once

// The window's bars for the spoken voice: pitch and speed of the current article's voice (hidden
// with a note when the voice has no such setting), and the volume of the sound output.

#include <QWidget>

class QLabel;
class QSlider;
class QTimer;
class TVoiceEntry;

class VoiceBars : public QWidget {
    Q_OBJECT
public:
    explicit VoiceBars(QWidget *parent = nullptr);

    QSlider *Pitch() const { return m_pitch.bar; }
    QSlider *Speed() const { return m_speed.bar; }
    QSlider *Volume() const { return m_volume.bar; }

    // Shows the ranges and values of `voice` (asking its engine for the ranges the first time);
    // no pitchChanged or speedChanged follows.
    void ShowVoice(TVoiceEntry *voice);
    // Puts pitch and speed back to the defaults of `voice` (pitchChanged, speedChanged follow).
    void ResetToDefaults(const TVoiceEntry &voice);
    // The volume bar follows the sound output's volume.
    void ShowOutputVolume();
    // A bar's value in words for screen readers ("Speed 3 of 10").
    static void Describe(QSlider *bar);

Q_SIGNALS:
    // The user moved a bar.
    void pitchChanged(int value);
    void speedChanged(int value);

private:
    // A setting's slider, its value and the note shown when the voice has no such setting.
    struct Bar {
        QSlider *bar = nullptr;
        QLabel *value = nullptr, *unsupported = nullptr;
    } m_pitch, m_speed, m_volume;
    QTimer *m_volumeTimer;
    void setOutputVolume();
};
