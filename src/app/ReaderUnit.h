#pragma once

// The main window: start-up, the article list and its commands, the tray,
// closing and shutdown.

#include "app/AppState.h"
#include "app/CommandEnabling.h"
#include "app/ArticleFiles.h"
#include "gui/Actions.h"
#include "app/DirectoryScan.h"
#include "app/FileRunJob.h"
#include "gui/ClipboardWatcher.h"
#include "speech/VoiceChooser.h"
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMimeData;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class ToolbarLook;
class QToolButton;
class Announcements;
class SavedFileNotice;
class StatusLine;
class TLectavoxTTS;
class TMemoEntry;
class TMemoListBox_2;
class TPreferences;
class TVoiceEntry;
class GlobalHotKeys;
class Automation;
class Reading;
class VoiceBars;
class SpeakToFile;
class ArticleOpening;
class ArticleSaving;
class OpeningHost;
class ClipboardArticles;
class ClipboardHost;
class ArticleSearch;
class Tray;
class MediaPlayer;
class MediaPlayerHost;
struct TextLook;
class QTimer;

namespace audio {
class ClipPlayer;
}
class TProofReaderForm;


// The small window shown while the main window is hidden.
class TToolBarForm : public QWidget {
    Q_OBJECT
public:
    // Its buttons run and follow the speaking commands of `actions`.
    explicit TToolBarForm(const Actions &actions, QWidget *parent = nullptr);
    QProgressBar *Gauge;
};

namespace synctext {
class Recorder;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const QStringList &arguments, QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's creation sequence; false when the program must end
    // (exit code 0), with the reason already shown and logged.
    bool FormCreate();
    void FormShow();
    void FormResize();
    void AppMinimize(bool withoutToolbar = false);
    void AppRestore();
    void ExitLectavoxClick();
    // Set when the session ends or the program is told to end: the exit asks nothing.
    bool SessionEnding = false;
    void Timer1Timer();

    // The one way the window reports to the user.
    int ShowUserMessage(const QString &text, int kind, const QString &sound = QString(), int helpContext = 0,
                        unsigned buttons = 0);

    // Article list commands.
    TMemoEntry *AddMemo(const QString &text, const QString &title, bool quiet, int titleLength, const QString &voiceName);
    TMemoEntry *AddNewArticle();
    QString ChooseNewArticleVoice();
    QString MakeTitleUnique(const QString &title) const;
    void DisplayArticleHandler(TMemoEntry *entry);
    void DeleteButtonClick();
    void DelSelPopupClick();
    void mnuDeleteAllArticlesClick();
    void ToolButton1Click(); // single-article mode
    void ToolButton2Click(); // multi-article mode
    void ArticleDropDownListChange(int index);
    void TitleEditKeyUp();
    void VoiceComboBoxChange(int index);
    void ShowArticleCount();
    // Pastes the clipboard's text into the focused title box or article editor.
    void Paste1Click();
    // The toolbar's Paste: into the title box when it has the focus, else into the article.
    void PasteBtnClick();

    // Files: opening documents as articles (one after the other, off the GUI thread, with a
    // "Working ..." window that can stop it), dropped files and text.
    void ReadFileBtnClick();
    void OpenFiles(const QStringList &files, bool unicodePdf);
    // Files named on the command line, here or in a second start: opened as articles after
    // any opening still going, the first read aloud with `speak`.
    void OpenArgumentFiles(const QStringList &files, bool speak);
    bool OpeningFiles() const;
    ArticleOpening *Opening() const { return m_opening; }
    void DropData(const QMimeData *data);
    // Reads the file of "AppendFromFile" again into the current article (it grew) and puts the
    // caret at the next "Page" of what was added.
    void mnuAppendCurrentArticleClick();
    // Opens and speaks the first file of "ReadFromFloppyPath" that a mask of "ReadFromFloppyMask" finds.
    void mnuOpenFloppyFileClick();
    // The unattended directory scan (switch "DirScanEnabled"): each ready file of the folder
    // is opened, spoken aloud or to a file, and deleted once that succeeded.
    void DoDirectoryScan();
    void DirScanNextEntry(bool processed);
    void DirScanStop();
    bool DirScanRunning = false;

    // A desktop notification when the window is not in front (a file written, an error).
    void notifyIfInactive(const QString &summary, const QString &body, bool error = false);

    // Opens the batch converter (modal) on this window's speech controller.
    void BatchFileConverter1Click();
    // The "File Splitter Utility" window (modal).
    void FileSplitter1Click();
    // "Lectavox Options": the program options window (modal).
    void LectavoxMP3Options1Click();
    // "Voices and File Options": engines, voices and the audio file options (modal).
    void VoicesandFileOptions1Click();
    // The pronunciation editor, starting with `word` when it is not empty.
    void PronunciationEditor1Click(const QString &word);
    // "Article Font / Text Size": the font and colours of every article, kept in the settings.
    void btnFontClick();

    // ---- search, replace, bookmarks ----------------------------------------------------------
    ArticleSearch *Searching() const { return m_searching; }
    void AddBookmark1Click();
    // Selects the bookmark's tag in `article`; while it is read aloud, reading goes on from there.
    // Raises when the article has no such bookmark.
    void GoToBookmark(TMemoEntry *article, const QString &name);

    // ---- clipboard -------------------------------------------------------------------
    // Reads what was just taken from the clipboard (the switch "SI_AutoSpeak").
    void speakImported();
    ClipboardArticles *ClipboardImport() const { return m_clipboardArticles; }
    ClipboardWatcher *Clipboard() const;
    // Shows `text` in the proofreader and speaks it; the main window hides meanwhile.
    void LaunchProofreaderWindow(quint64 sourceWindow, const QString &text);
    TProofReaderForm *Proofreader() const { return m_proofreader; }

    // ---- global hotkeys ---------------------------------------------------------------
    void HotKeyImportHandler();
    void HotKeyReadWindowHandler();
    void HotKeyProofreadHandler();
    void HotKeyPauseResumeHandler();
    void HotKeyStopSpeakHandler();
    // "HotKey Setup".
    void btnHotKeyClick();
    GlobalHotKeys *HotKeys() const { return m_hotkeys; }

    // ---- reading ------------------------------------------------------------------------
    // The reading aloud and to files, and where it is.
    Reading *Speaking() const { return m_reading; }
    // The commands that are enabled together.
    enum class CommandGroup { Speak, ToFile, Pause, Skip, Stop, SkipInside, Navigation };
    // Outside the table of states: a group's commands on or off until the next state.
    void enable(CommandGroup g, bool on);
    // Pause reads "Resume" while a reading is paused.
    void setPauseCaption(bool resume);
    VoiceBars *VoiceControls() const { return m_voiceBars; }
    QPushButton *DeleteButton() const { return m_deleteButton; }
    // Speak to file: the target, its questions and the file run (also automation's file runs).
    SpeakToFile *ToFile() const { return m_toFile; }

    // ---- automation (session bus) --------------------------------------------------------
    Automation *AutomationServer() const { return m_automation; }

    // ---- menu shortcuts ---------------------------------------------------------------
    // Applies the mapping file to the menu (a missing one changes nothing).
    void ApplyShortcutMapping();
    // "Shortcut Setup".
    void btnShortCutsClick();

    // The status line: what the program does (empty: said by its state).
    void ShowStatus(const QString &text = QString());
    void ResetStatus();
    QString ArticleCountText() const;
    // The article being read, or null.
    TMemoEntry *SpokenArticle() const;

    // Editing commands.
    void InsertPause(const QString &seconds);
    // The "User Defined Pause" dialog; the value typed, or empty when cancelled.
    QString UserDefinedPause();
    // Why a typed pause is refused, or empty when it is a number above 0.
    static QString CheckPauseValue(const QString &text);
    // The selection's character codes as the "Display Character Codes" item shows them.
    static QString CharacterCodes(const QString &selection);
    void SetState(TAppState s);

    bool AutoStart = false;
    bool HandleArgument = false;
    bool Initialized = false;
    TAppState State = stIdle;
    QString ExportFileName;
    QStringList FavoriteVoices;
    TVoiceChooser m_voiceChooser;
    TVoiceEntry *CurrentVoice = nullptr;
    bool ShuttingDown = false;

    TPreferences *Preferences() const { return m_prefs.get(); }
    TLectavoxTTS *SpeechController() const { return m_tts.get(); }
    TMemoListBox_2 *MemoList() const { return m_list; }
    QComboBox *ArticleDropDownList = nullptr;
    QComboBox *VoiceComboBox = nullptr;
    QLineEdit *TitleEdit = nullptr;
    QWidget *ArticleListPanel = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr;
    StatusLine *StatusPanel0 = nullptr; // what the program is doing, heard by screen readers
    QLabel *StatusPanel1 = nullptr;
    QProgressBar *ProgressGauge = nullptr;
    SavedFileNotice *SavedNotice = nullptr; // the last written file, for a while
    Announcements *m_news = nullptr;        // what screen readers are told wherever the focus is
    Tray *SystemTray = nullptr; // the tray icon and its menu
    TToolBarForm *FloatingToolbar = nullptr;
    ToolbarLook *m_toolbarLook = nullptr; // the toolbars' button style and stacking
    QMenu *PopupMenu1 = nullptr;
    // Every command of the window.
    Actions actions;

Q_SIGNALS:
    // The program's state was set (`now` may equal `before`: the commands were enabled again).
    void stateChanged(TAppState now, TAppState before);

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildLayout();
    void applyArticleLook(const TextLook &look);
    ArticleSearch *m_searching = nullptr;
    void loadBookmarks(QMenu *menu);
    void buildMenus();
    void buildTray();
    void fillVoiceBox();
    void fillVoiceChangeMenu();
    void applyCustomisation();
    void loadArticles();
    void shutDown();
    bool closePrompt();
    void setModeControls(bool multi);
    void rebuildDropDown();
    void articleContextMenu(const QPoint &pos);
    void updateEditMenu();
    bool currentArticleTakesPaste() const;
    // Paste in the Edit menu and on the toolbar follow the focus and the clipboard.
    void updatePasteCommands();
    void lookUp(const QString &address);
    QList<QAction *> commandGroup(CommandGroup g) const;
    void applyEnabling(const SpeakingEnabling &e);
    // What a state does besides enabling commands (status line, caret, captions).
    void enterState(TAppState s, TMemoEntry *spoken);
    void tellScreenReaders(TAppState s, TAppState before);
    void connectMenuCommands();
    void connectSpeakingCommands();
    void connectEditCommands();
    QToolBar *m_toolBar = nullptr;
    QToolButton *m_pauseButton = nullptr, *m_pasteButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    VoiceBars *m_voiceBars = nullptr; // pitch, speed and volume
    QMenu *m_pauseMenu = nullptr, *m_voiceChangeMenu = nullptr, *m_bookmarkMenu = nullptr,
          *m_contextBookmarkMenu = nullptr;
    void setState(TAppState s);

    QStringList m_args;
    std::unique_ptr<TPreferences> m_prefs;
    std::unique_ptr<TLectavoxTTS> m_tts;
    SpeakToFile *m_toFile = nullptr;
    void setupSpeakToFile();
    void fileRunProgress(FileRunJob::Stage stage, int percent);
    TMemoListBox_2 *m_list = nullptr;
    QTimer *m_timer1 = nullptr;
    int m_timer1Tag = 0;
    bool m_shownOnce = false;
    bool m_clipboardHasText = false;
    ClipboardArticles *m_clipboardArticles = nullptr;
    std::unique_ptr<ClipboardHost> m_clipboardHost;
    TProofReaderForm *m_proofreader = nullptr;
    void setupClipboardWatcher();
    ArticleOpening *m_opening = nullptr;
    ArticleSaving *m_saving = nullptr;
    std::unique_ptr<OpeningHost> m_openingHost;
    void setupOpening();
    // Reads an opened article when the settings say so, or when it was `asked` for.
    void speakOpened(TMemoEntry *e, bool asked);
    std::unique_ptr<DirectoryScan> m_scan;
    QStringList m_scanFiles;
    void loadScanFile();
    bool speakScanned(TMemoEntry *e);
    bool acceptsDrop(const QMimeData *data) const;
    void openDropped(QStringList files);
    void clipboardPendingText(int kind, const QString &text, bool onClipboard);
    GlobalHotKeys *m_hotkeys = nullptr;
    void setupHotKeys();
    Automation *m_automation = nullptr;
    Reading *m_reading = nullptr;
    // The media-player interface (MPRIS 2) and the window's side of it.
    MediaPlayer *m_mediaPlayer = nullptr;
    std::unique_ptr<MediaPlayerHost> m_mediaPlayerHost;
    void setupMediaPlayer();
    void stopMediaPlayer();
    void setupShortcuts();
    QString shortcutMappingFile() const;
    // A hotkey that takes the selection of the program in front for `kind`, refused while
    // another is pending or, when `onlyWhenIdle`, while something is read.
    void selectionHotKey(const char *logLine, ClipboardWatcher::Pending kind, bool onlyWhenIdle);
    QMetaObject::Connection m_focusWatch;
    bool m_dropDownChosen = false; // the article list's drop-down just closed
    QPointer<TMemoEntry> m_shownArticle;
    bool m_exitRequested = false; // Exit was chosen: no close prompt
    std::unique_ptr<audio::ClipPlayer> m_soundPlayer;

public:
    // A sound of ShowUserMessage is playing.
    bool SoundPlaying() const;
};
