#pragma once

// The word being heard, shown in its article: selected and scrolled into view; or, while a screen
// reader runs, drawn in the highlight colours with the caret left alone (a selection moved for
// every word makes the screen reader talk over the voice), or with the caret moved onto it for a
// braille display. For an article read from its file, the part of the file that holds the word is
// shown instead of the editor.

#include <QList>
#include <QPointer>
#include <QString>

class TMemoEntry;

class SpokenWord {
public:
    // How a word is shown: `reader` a screen reader runs, `caretFollows` the caret goes to the
    // word for a braille display, `visible` the user wants the word shown (and the article is).
    struct Style {
        bool reader = false, caretFollows = false, visible = true;
    };
    // Where the shown word starts and ends in the article's text.
    struct Word {
        int start = 0, end = 0;
    };

    // Words are as long as the engine says (languages that do not put blanks between words),
    // else they reach to the next blank.
    void SetWordsByLength(bool on) { m_byLength = on; }
    // A reading from a file starts: the pieces of an earlier one go.
    void StartFile() { m_fileParts.clear(); }
    // A piece of the file being read, from `from` on (kept a few at a time: the engine reads a
    // little ahead of the word heard).
    void KeepFilePiece(int from, const QString &piece);
    // The word at `position` of the file read for `article` (when `fromFile`): the part of the
    // file holding it is shown. An article read before shows its own text again.
    void FollowFile(TMemoEntry *article, bool fromFile, int position, int length);
    // Shows the word at `position` (with the engine's `length`) in the text of `article`.
    Word Show(TMemoEntry &article, int position, int length, const Style &style);
    // Takes the shown word away at the end of a reading; the caret stays at its start, so that
    // reading from the cursor goes on there (a selection the user made since is left alone).
    void Clear();
    // A reading that left the caret alone puts it at the word's start (for a command that needs it).
    void PlaceCaret();

private:
    struct Shown {
        QPointer<TMemoEntry> article;
        int start = 0, length = 0;
        bool quiet = false; // drawn without moving the selection
    } m_shown;
    struct FilePart {
        int start = 0;
        QString text;
    };
    QList<FilePart> m_fileParts;
    QPointer<TMemoEntry> m_filePartArticle;
    bool m_byLength = false;
};
