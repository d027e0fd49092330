#pragma once
// The batch converter's window: a list of documents, the output folder, format, quality and
// how voices are chosen; Convert hands them to the core converter and shows its progress in
// the status window, which also takes the cancel and the "go on after an error?" answer.

#include "app/BatchConverter.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TLectavoxTTS;
class TPreferences;

// The status window of a run; it is the converter's progress sink.
class TBatchWorkingDialog : public QDialog, public BatchProgress {
    Q_OBJECT
public:
    explicit TBatchWorkingDialog(QWidget *parent);
    // A run starts: Cancel live, OK not, the lines empty.
    void Begin();
    // The run finished: "Finished" with `summary`, OK live and focused.
    void ShowFinished(const QString &summary);

    void SetMainStatus(const QString &text) override;
    void SetStatus1(const QString &text) override;
    void SetStatus2(const QString &text) override;
    void SetStatus3(const QString &text) override;
    void ResetProgress() override;
    void SetProgress(int percent) override;
    void SetProgressText(const QString &text) override;
    void FileConverted(int index, const QString &output) override;
    bool AskContinue(const BatchFailure &failure) override;
    void RunEnded(End how) override;
    // true shows the size text in place of the bar.
    void ShowTextProgress(bool text);

    // Called by Cancel (the converter's cancel).
    std::function<void()> OnCancel;
    // Shown with the failure's text; true goes on with the next file.
    std::function<bool(const BatchFailure &)> OnFailure;
    // The run ended (the status window stays open with "Finished" only after a finished run).
    std::function<void(End)> OnEnded;

    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_main, *m_status1, *m_status2, *m_status3, *m_text;
    QProgressBar *m_bar;
    QPushButton *m_ok, *m_cancel;
    bool m_running = false;
};

class TBatchTTSForm : public QDialog {
    Q_OBJECT
public:
    // `favorites`: the favourite voices (Random and Round Robin choose among them);
    // `setIdle`: puts the main window back to idle on Exit.
    TBatchTTSForm(TLectavoxTTS &tts, TPreferences &prefs, const QStringList &favorites, QWidget *parent = nullptr,
                  std::function<void()> setIdle = {});
    ~TBatchTTSForm() override;

    // Appends the files not listed yet, sorted; refuses the whole choice (raises) when one of
    // them is empty.
    void AddFiles(QStringList files);
    QStringList Files() const;
    void ConvertBtnClick();
    void ClearSelectedBtnClick();
    void ClearListBtnClick();
    void AddFilesBtnClick();
    void BrowseBtnClick();
    void ExitBtnClick();

    // The converter of the last Convert (none before the first).
    BatchConverter *Converter() const { return m_converter.get(); }
    bool Running() const { return m_converter && m_converter->Running(); }
    TBatchWorkingDialog *StatusWindow() const { return m_status; }

Q_SIGNALS:
    // A run came to its end: "3 files converted, 1 failed, in /home/ann/Music", or with one
    // file "1 file converted, 0 failed: Book.mp3 in /home/ann/Music".
    void runFinished(const QString &summary);

protected:
    void reject() override;

private:
    void buildControls();
    void loadSettings();
    void fillLists();
    void fileFormatChanged();
    void voiceSelectionChanged();
    BatchOptions options() const;
    void storeSettings();
    bool askContinue(const BatchFailure &failure);
    void runEnded(BatchProgress::End how);
    void showError(const QString &text);

    TLectavoxTTS &m_tts;
    TPreferences &m_prefs;
    QStringList m_favorites;
    // The favourites' turns, from the opening of the window on: each Convert goes on from the last.
    std::shared_ptr<TVoiceChooser> m_voiceTurns;
    std::function<void()> m_setIdle;
    QString m_inputDir, m_savedQuality;
    int m_savedFormat = 0;
    bool m_iTunesAvailable = false;

    QTreeWidget *ListView1;
    QPushButton *AddFilesBtn, *ClearSelectedBtn, *ClearListBtn, *ConvertBtn, *ExitBtn, *BrowseBtn;
    QLineEdit *OutputDirEdit, *EditITunesPlaylist;
    QComboBox *PDFEncodingCbx, *FileFormatCbx, *AudioQltyCbx, *VoiceSelectionCbx, *VoiceCaptionCbx;
    QLabel *AudioQltyLbl, *VoiceCaptionLbl;
    QCheckBox *CbxImportITunes;

    TBatchWorkingDialog *m_status = nullptr;
    std::unique_ptr<BatchConverter> m_converter;
};
