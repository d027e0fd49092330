#pragma once
// The main window's commands: one QAction each, made once from one table and reached
// by its member, shared by the menus, the toolbars, the tray and the context menu.

#include <QList>
#include <QString>

class QAbstractButton;
class QAction;
class QObject;

struct Actions {
    // File
    QAction *open, *newArticle, *saveAsTextFile, *saveAsAudioFile, *saveAllArticles, *openFloppyFile,
        *appendCurrentArticle, *fileSplitter, *batchConverter, *exit;
    // Edit
    QAction *undo, *redo, *cut, *copy, *paste, *selectAll, *search, *repeatSearch, *replace, *setTitleFromSelection,
        *deleteSelectedArticle, *deleteAllArticles, *addBookmark, *goToBookmark, *incSpeed, *decSpeed, *incPitch,
        *decPitch, *resetPitchSpeed;
    // Options
    QAction *options, *voicesFileOptions, *watchClipboard, *singleArticle, *multiArticle, *selectAudioDevice,
        *pronunciationEditor, *articleFont, *shortcutSetup, *hotKeySetup, *caretFollowsWord, *announceEvents;
    // Speak
    QAction *speakCurrent, *speakCurrentToFile, *speakFromCursor, *speakSelected, *proofreadSelection, *speakAll,
        *speakAllToFile, *reverseOrder, *loopCurrent, *loopAll, *pause, *skipForwardBy, *skipBackBy, *skipNext,
        *skipPrevious, *stop, *skipForward, *skipBack, *nextLetter, *previousLetter, *nextWord, *previousWord,
        *nextLine, *previousLine;
    // Help
    QAction *about;
    // The article's context menu: items worded for it, or working on the word under the caret.
    QAction *contextSaveAs, *contextPronunciationEditor, *contextAddBookmark, *contextGoToBookmark,
        *contextSpeakCurrent, *contextSpeakFromCursor, *contextSpeakSelected, *lookUpDefinition, *lookUpThesaurus,
        *characterCodes;
    // The tray's own items (its About has a letter of its own beside "Speak All Articles Aloud").
    QAction *trayRestore, *trayShowToolbar, *trayAbout;

    // Makes every action as a child of `owner`, with its object name, caption (translated),
    // default shortcut and enabled state.
    explicit Actions(QObject *owner);

    // The action of an object name that a setting gives (the distributor's hidden items),
    // or nullptr when no command has it.
    QAction *ByName(const QString &objectName) const;
    QList<QAction *> All() const;

    // A button that runs `command` when clicked and is enabled exactly when it is.
    static void Bind(QAbstractButton *button, QAction *command);
};
