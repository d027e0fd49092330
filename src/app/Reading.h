#pragma once

// Reading aloud and to files from the window: the articles in their order (all, one, from the
// cursor, the selection, looped, reversed), pause, resume, stop, skipping between and inside
// articles, letter, word and line navigation, voice changes heard at once, texts that are not
// articles, and the speech controller's reports while reading. The window shows the reading
// (its state, status line, gauges) and owns the commands that start it.

#include "gui/SpokenWord.h"
#include "speech/FileRunFormat.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

class TForm1;
class TLectavoxTTS;
class TMemoEntry;
class TMemoListBox_2;
class TPreferences;

class Reading : public QObject {
    Q_OBJECT
public:
    // Reads the articles of `window`'s list with its speech controller.
    explicit Reading(TForm1 &window);

    // ---- the commands -------------------------------------------------------------------
    void ReadButtonClick();
    void PlayAllBtnClick();
    void mnuReverseOrderClick();
    void mnuLoopAllClick();
    void mnuLoopCurrentClick();
    void ReadfromCursor1Click();
    void mnuReadFromCursorClick();
    void mnuReadSelectedTextClick();
    void PauseBtnClick();
    void StopBtnClick();
    void SkipBtnClick();
    void SkipBackMItmClick();
    void SkipForward();
    void SkipBack();
    // Moves the reading position inside the spoken article: tag > 0 lines,
    // 0 a screen, -1 a paragraph.
    void SkipSpeakingForward(int tag);
    void SkipSpeakingBack(int tag);
    // Letter, word and line navigation: speaks the unit after (before) the caret.
    void NavigateArticle(bool forward, int unit);
    // Speaking to files.
    void PlayFileBtnClick();
    void ReadToFileButtonClick();
    void PlayToFile(TMemoEntry *article);
    void ChangeVoiceSetting(bool speed, bool increase);

    // ---- the reading --------------------------------------------------------------------
    // Warns once per choice when the voice's engine ignores pause tags the article relies on.
    void CheckPauseSupport(TMemoEntry *article);
    // Speaks a text that is not an article (hotkeys, clipboard, automation).
    bool PlayText(const QString &text, const QString &voiceName, bool withWordEvents, int mode);
    void PlayTextFinished();
    void TitleSpoken();
    void PlayAll(bool reverse);
    void PlaySelected(TMemoEntry *article, int mode, int length, int start, const QString &status = QString());
    void PlayToSpeakers(TMemoEntry *article);
    bool PlayMemoEntry(const QString &statusText, TMemoEntry *article, int length, int start, int mode);
    void PlayNext();
    TMemoEntry *NextMemoEntry(TMemoEntry *article);
    void PlaySelectedFinished();
    void EndOfArticlePause();
    void PlayFailed(TMemoEntry *article);
    void StopPlay(bool forPause);
    bool Abort();
    // Ends a run: the controller inactive, its error reported, and for a file run (unless
    // cancelled) the file finished by its job. `then` hears the error code (0: none, or the file
    // was written): at once, or for a file run when its job has ended.
    void PostPlay(bool cancelled, std::function<void(int code)> then = {});
    // PlayNext after the spoken article's own file is done: the next article, or the end.
    void playFollowingArticle();
    // Stops and speaks again from the last reported position, so that new
    // voice settings are heard at once.
    void RestartAtPosition(TMemoEntry *article, const QString &sound);
    bool PrePlay(TMemoEntry *article, int mode, bool interactive);
    // The file run into the target file prepared in `what` (format and quality), and the
    // program's state set to its start.
    void prepareFileRun(const QString &voiceName, qint64 characters, const FileRunFormat &what);
    // The controller's reports: the audio started, a word heard (total < 0: the bytes written).
    void OnAudioStart();
    void OnWordPositionEx(int position, int total, int length);
    // What the controller does when the text it speaks is done (null: nothing).
    void setDoneHandler(void (Reading::*handler)());
    void leaveNavigation();
    // Stops the speech; the run (skip buttons, loop mode, what follows the article) goes on afterwards.
    void stopKeepingRun();
    void unlockAll();
    // Converts `document` again for speaking it from its text, then runs `then`.
    void prepareExternalText(const QString &document, std::function<void()> then);

    // ---- where the reading is -------------------------------------------------------------
    uint8_t LoopMode = 0;
    bool SkipAllowed = false;
    uint8_t SkipDirection = 0;
    int StartPosition = 0;
    TMemoEntry *PausedArticle = nullptr;
    int PausedPosition = 0;
    int ReadingOffset = 0;
    int PieceOffset = 0;
    int LastPosition = 0;
    bool NavigationMode = false;
    uint8_t NavigationUnit = 3; // 0 letter, 1 word, 2 line, 3 none
    bool NavigationBusy = false;
    bool SpeakTitleNext = false;
    bool Proofreading = false;
    QString ExternalTextFile;
    uint8_t OutputMode = 2;
    bool RestartOnResume = false;
    SpokenWord HeardWord; // the heard word shown in its article

private:
    // Reads the current article aloud from the caret: to its end, or only the selection.
    void readFromCaret(bool selectionOnly);
    // PlayMemoEntry's steps. An article read from its file: Ready to read (ExternalTextFile set),
    // Later (its text is being converted; the reading starts then), or Failed (told).
    enum class FileReading { Ready, Later, Failed };
    FileReading readFromFile(const QString &statusText, TMemoEntry *article, int length, int start, int mode);
    // The controller's word reports go to the window (and a file run); the kind of words decided.
    void followWords(TMemoEntry *article, int mode);
    // Starts the reading aloud of the article (from `start`); false when the controller refused.
    bool startAloud(TMemoEntry *article, const QString &text, const QString &piece, int start, bool streamed);
    // Starts its rendering into the file run; false when it cannot start (told, the run ended),
    // else `ok` says whether the controller took it.
    bool startToFile(const QString &statusText, TMemoEntry *article, const QString &text, const QString &piece,
                     int start, bool streamed, bool &ok);
    void skipArticle(uint8_t direction);
    // The article a skip inside moves in (null: none is read, or a page number is), with the
    // navigation left and the caret at the heard word.
    TMemoEntry *articleToSkipIn();
    // Reading goes on from a line after (before) the caret's: see SkipSpeakingForward.
    void skipInside(bool forward, int tag);
    void speakTitle(TMemoEntry *article);
    // The line of the next (previous) page break from the caret, -1 when there is none; `page` gets
    // the page number to speak ("SpeakPageBreaks"), `pastLine` whether reading starts after that line.
    int pageBreakLine(TMemoEntry *article, bool backward, QString &page, bool &pastLine);
    void restartAtLine(TMemoEntry *article, int line, bool pastLine, const QString &page, bool backward);
    void playSound(const char *name);
    void showEngineBusy(const std::exception &e);

    TForm1 &m_window;
    TPreferences *m_prefs;
    // The window's speech controller (gone after the window's shutdown).
    TLectavoxTTS *tts() const;
    TMemoListBox_2 *m_list;
};
