#pragma once
// One article: its title, voice and flags, and the editor that holds its
// text. Text positions are UTF-16 offsets into the editor text, in which
// every paragraph ends in LF.

#include "platform/os/Exception.h"

#include <QFrame>
#include <QPlainTextEdit>

#include <functional>

class QTimer;

class QSyntaxHighlighter;

LECTAVOX_DECLARE_EXCEPTION(EScrollTextNotFound, Exception)
LECTAVOX_DECLARE_EXCEPTION(ETopOfArticleReached, Exception)

// The article editor: a plain-text editor with the operations the main
// window uses, web addresses marked, and the spoken word highlighted.
class TMyPlusMemoU : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMyPlusMemoU(QWidget *parent = nullptr);

    // Lines to keep above the caret line when the reading position is centred.
    int HalfPage = 0;

    QString Text() const;
    // The text with paragraph ends as U+2029: the same offsets as Text(), without converting.
    QString RawText() const;
    // A long text comes in over several turns of the event loop; meanwhile the
    // editor is read-only, Text() and TextSize() answer for the whole text, and
    // a selection or highlight past the part in is made once it is in.
    void SetText(const QString &text);
    bool Loading() const { return m_loading; }
    // A run of this many characters without a blank is no word of any language;
    // a text that holds one has its lines broken anywhere.
    static constexpr int kLongWord = 2048;
    static bool HasLongWord(QStringView text);
    int TextSize() const; // length of Text() without building it

    int SelStart() const;
    void SetSelStart(int pos); // caret at pos, nothing selected
    int SelLength() const;
    void SetSelLength(int length); // selects from SelStart
    void Select(int start, int length);
    QString SelText() const;
    void SetSelText(const QString &text); // replaces the selection (inserts at the caret)

    // Paragraph lines: one per LF-terminated piece of the text.
    int LineCount() const;
    QString Line(int i) const;
    void DeleteLine(int i);
    void AddLine(const QString &line);

    // Screen lines (wrapped lines count), for keeping the reading position in view.
    int CaretLine() const;
    int LineOfPosition(int position) const; // the screen line that shows `position`
    void SetCaretLine(int paragraph);
    void SetCaretColumn(int column);
    void SetTopLine(int screenLine);
    int ScreenLineCount() const;
    int VisibleLineCount() const;
    void ScrollInView() { ensureCursorVisible(); }

    // Undo and Redo change nothing in a read-only text (the document's own undo would).
    void Undo()
    {
        if (!isReadOnly())
            undo();
    }
    void Redo()
    {
        if (!isReadOnly())
            redo();
    }
    bool CanUndo() const { return document()->isUndoAvailable(); }
    bool CanRedo() const { return document()->isRedoAvailable(); }
    void ClearUndo();

    // The spoken word, shown in the highlight colours without moving the
    // caret or needing the focus. A negative length clears it.
    void HighlightWord(int start, int length);
    QPair<int, int> HighlightedWord() const { return m_word; }
    void SetHighlightColours(const QColor &text, const QColor &background);
    QPair<QColor, QColor> HighlightColours() const { return {m_hlText, m_hlBack}; } // text, background

Q_SIGNALS:
    void loaded(); // the last piece of a long text is in

public:
    std::function<void()> OnShiftTab;
    std::function<void()> OnEnter;
    std::function<void()> OnResize;
    // Files dropped on any article editor are opened as articles, not inserted as their names.
    static inline std::function<void(const QStringList &files)> FilesDropped;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void loadPiece();
    void endLoading();
    bool stillToCome(int start, int length); // keeps the selection for the end of the load
    bool breaksAnywhere() const;
    void setBreaksAnywhere(bool anywhere);
    void checkWordsAround(int position, int added);
    void prepareFor(QStringView inserted);

    QSyntaxHighlighter *m_links;
    QPair<int, int> m_word{-1, -1};
    bool m_settingText = false; // SetText decided the wrap mode already
    bool m_loading = false;
    bool m_wasReadOnly = false;
    QString m_pending; // the whole text while it comes in
    qsizetype m_loadedTo = 0;
    QPair<int, int> m_wantedSelection{-1, -1};
    QTimer *m_loader = nullptr;
    QColor m_hlText, m_hlBack;
};

// Holds the editor of an article (null while the article is kept as plain text); the list
// forwards editor operations through it.
class TMemoWrapper {
public:
    TMyPlusMemoU *Memo = nullptr;
    std::function<void()> OnShiftTab;
};

class TMemoEntry : public QFrame {
    Q_OBJECT
public:
    explicit TMemoEntry(QWidget *owner = nullptr);
    ~TMemoEntry() override;

    QString VoiceName;
    QString Title;
    bool ReadOnly = false;
    bool Locked = false;
    QString ExternalFileName;

    TMemoWrapper *Wrapper() const { return m_wrapper.get(); }
    // The article's editor, made from the stored text when the article has none: an article
    // that was not shown lately is plain text, which a long list holds in a fraction of the
    // memory of an editor.
    TMyPlusMemoU *Editor() const;
    bool HasEditor() const { return m_wrapper->Memo != nullptr; }
    // Keeps the text as plain text and lets the editor go (undo history included); false when
    // the editor is in use (a text coming in, the part of a file being shown).
    bool ReleaseEditor();
    // Told each time an editor is made, to set it up as the list's editors are.
    std::function<void(TMemoEntry *)> OnEditorMade;

    // The title of about `length` characters from the start of `text`
    // (`maxTitleLength` is the "MaxArticleTitleLength" setting).
    static QString MakeTitle(const QString &text, int length, int maxTitleLength);
    static QString MakeTitle(const QString &text, int length);

    void NumberTitle(int n);
    void TitleFromText(int length);
    void TitleFromGiven(const QString &text, int length);
    void SetColor(const QColor &colour);
    void CaretToStart();
    void CaretToEnd();
    bool AtEnd() const;
    void SetReadOnly(bool flag);
    int TextLength() const;
    int CountOccurrences(const QString &s) const;
    void AppendText(const QString &s);
    bool ContainsText(const QString &s, bool caseSensitive) const;
    QString Text() const;
    // The text with paragraph ends as U+2029 (the editor's raw text).
    QString RawText() const;
    int LineCount() const;
    void SetText(const QString &text);
    // Reads a text file (UTF-16 and UTF-8 marks honoured, else UTF-8, else
    // the 8-bit code page). Logs and raises on failure.
    bool LoadFromFile(const QString &path);
    void ScrollToText(bool backward, const QString &s);

    enum Unit { Letter, Word, LineUnit };
    enum Direction { Next, Previous };
    // The letter, word or line after or before `position`; (-1, -1) when there is none.
    static QPair<int, int> LocateUnit(const QString &text, int position, Direction direction, Unit unit);
    QPair<int, int> LocateUnit(int position, Direction direction, Unit unit) const;
    void CentreCaretLine();
    // The line of `position` in the middle of the view (the caret stays where it is).
    void CentreLineOf(int position);

    // An article spoken from its file shows the part of the file being read, in place of its
    // editor, with the word at `start` (in `part`) highlighted; a length below 1 means up to
    // the next blank. HideFilePart brings the editor back.
    void ShowFilePart(const QString &part, int start, int length);
    void HideFilePart();
    TMyPlusMemoU *FilePart() const { return m_filePart; } // null until a part was shown

private:
    int trimmedLength() const;
    TMyPlusMemoU *makeEditor();
    std::unique_ptr<TMemoWrapper> m_wrapper;
    QString m_text;  // the text while there is no editor; paragraphs end in LF
    QColor m_colour; // the background while there is no editor
    TMyPlusMemoU *m_filePart = nullptr;
    QString m_shownPart; // shares the data of the piece shown
};
