#pragma once
// "Voices and File Options": which engines and voices are offered, the default voice, each
// voice's pitch, speed and volume with a test, and the audio file options. Edits are made on
// copies of the catalogue's values and reach the speech controller only on OK.

#include "gui/PrefDialog.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;
class TEngineList;
class TLectavoxTTS;
class TVoiceEntry;
class TVoiceList;
class TSapi5;
class TSpeechAPI;

class TLXTTSPrefForm : public TBasePrefForm {
    Q_OBJECT
public:
    // `idle`: nothing is being read (the interface choice can change and voices can be tested).
    TLXTTSPrefForm(TPreferences &prefs, TLectavoxTTS &tts, bool idle, QWidget *parent = nullptr);
    ~TLXTTSPrefForm() override;

    // Why the silence at the end of a file cannot be taken, or empty (seconds, 0 or more).
    static QString SilenceProblem(const QString &text);
    // The selected tree node's voice (null for an engine node or none).
    TVoiceEntry *SelectedVoice() const;
    // A voice test is speaking.
    bool Testing() const;
    // The sentence a voice of that language is tested with ("AudioTest.chl" beside the program).
    static QString TestSentence(int languageId);
    // "Reload Voices" or a change of interface made a new catalogue; AdoptReload hands it,
    // with its adapters, to the speech controller (after OK, with nothing being read).
    bool Reloaded() const { return m_reloaded; }
    void AdoptReload();
    // Called when a voice test ends: the main window, shown as reading during the test, is idle again.
    std::function<void()> OnTestEnded;

Q_SIGNALS:
    // A reload ended; false when it failed and the catalogue was kept.
    void ReloadFinished(bool loaded);

public:
    QComboBox *SapiVersionCB, *FileFormatCBox, *AudioQltyCbx, *cbxTTSWavRate;
    QComboBox *SyncTextCbx = nullptr; // the synchronized text written beside audio files
    QTreeWidget *EngineVoicesTV;
    QPushButton *EnableButton, *SetDefaultButton, *TestButton, *ResetButton, *ReloadButton;
    QSlider *TrkBarPitch, *TrkBarSpeed, *TrkBarVolume;
    QLineEdit *EditSilence, *OutDirEdit, *EditITunesPlaylist;
    QCheckBox *CbxImportITunes;

protected:
    bool ValidateControl(QWidget *control) override;
    void CustomLoadValues() override;
    void CustomSaveValues() override;
    void reject() override;

private:
    void voicesPage();
    void filesPage();
    void buildTree();
    void showVoiceSettings(TVoiceEntry *voice);
    void enableClick();
    void setDefaultClick();
    void testClick();
    void endTest();
    void formatChanged();
    void versionChanged();
    bool confirmVersionChange();
    // Loads the catalogue again for the interface choice `version` through a new controller,
    // once the working window is up; on failure the catalogue and the choice are kept.
    void reloadVoices(int version);
    void loadCatalogue(int version);

    TLectavoxTTS &m_tts;
    bool m_idle;
    std::unique_ptr<TEngineList> m_engines;
    std::unique_ptr<TVoiceList> m_voices;
    QString m_defaultVoice;
    QLabel *m_qualityLabel = nullptr;
    QLabel *m_unsupported[3] = {};
    bool m_testing = false;
    std::function<void(TSpeechAPI *)> m_savedDone;
    std::unique_ptr<TSapi5> m_newSapi5;
    std::unique_ptr<TSpeechAPI> m_newSapi4;
    bool m_reloaded = false;
    bool m_showVersionInfo = true;
    int m_version = 1; // the interface choice the catalogue was loaded for
};
