#pragma once
// The proofreader: a small window above the others that shows a text taken from another
// program and speaks it at once, with a voice, speed, font and colours of its own.

#include "gui/FontColorsDialog.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTimer;
class TLectavoxTTS;
class TMemoEntry;
class TPreferences;
class TVoiceEntry;

// What the proofreader asks of the main window.
struct ProofreaderHost {
    std::function<void(TMemoEntry *)> Speak;   // speak the text box from its start
    std::function<void(TMemoEntry *)> Restart; // speak again from where the reading is
    std::function<void()> Stop;
    // True while the program reads `entry` (and not some other text).
    std::function<bool(TMemoEntry *)> IsSpeaking;
};

// The proofreader's font and colours: its own settings, else the articles'.
struct ProofreaderLook {
    static TextLook FromSettings(const TPreferences &prefs);
};

// A dialog without modality: screen readers present it as a window of its own, and Escape
// closes it.
class TProofReaderForm : public QDialog {
    Q_OBJECT
public:
    TProofReaderForm(TPreferences &prefs, TLectavoxTTS &tts, ProofreaderHost host, QWidget *owner);
    ~TProofReaderForm() override;

    // Shows the window with `text` and starts speaking it.
    void Start(const QString &text);
    // The reading ended: closes the window with "PR_AutoClose", else disables the voice controls.
    void SpeakingFinished();
    TMemoEntry *TextEntry() const { return m_entry; }
    // Shows the text in the font and colours of the settings again (the article look changed).
    void RefreshLook() { applyLook(ProofreaderLook::FromSettings(m_prefs)); }
    // The speech controller's catalogue was replaced: the voice list is filled again.
    void VoicesChanged();
    // Called once when the window closes (the main window comes back).
    std::function<void()> OnCloseNotify;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override { close(); } // Escape: the same as closing the window
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectVoice(const QString &name);
    void fillVoices();
    void voiceChosen();
    void speedMoved(int value);
    void fontAndColours();
    void applyLook(const TextLook &look);
    void setControlsEnabled(bool on);
    bool speaking() const;

    TPreferences &m_prefs;
    TLectavoxTTS &m_tts;
    ProofreaderHost m_host;
    TMemoEntry *m_entry;
    TVoiceEntry *m_voice = nullptr;
    QComboBox *ComboBox1;
    QSlider *SpeedTrackBar;
    QLabel *m_voiceLabel, *m_speedLabel, *SpeedValueLabel, *SpeedNotSupportedLabel;
    QCheckBox *AutoCloseCheckBox;
    QTimer *SpeedTimer = nullptr;
    bool m_fontDialogOpen = false;
    bool m_speakOnShow = false; // set by Start: the next show speaks the new text
    bool CloseAfterFontDialog = false;
};
