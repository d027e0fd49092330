#pragma once
// The article list: every article in order, the ones shown stacked in the
// client panel, the title drop-down kept in step, and the stored list file.

#include "articles/ArticleListFile.h"
#include "articles/MemoEntryUnit.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

class QComboBox;
class ListSaver;
class QScrollBar;

LECTAVOX_DECLARE_EXCEPTION(EMemoListMaxCountExceeded, Exception)
LECTAVOX_DECLARE_EXCEPTION(EMemoEntryLocked, Exception)
LECTAVOX_DECLARE_EXCEPTION(EMemoListLocked, Exception)

class TMemoListBox : public QFrame {
    Q_OBJECT
public:
    explicit TMemoListBox(QWidget *parent = nullptr);
    ~TMemoListBox() override;

    TMemoEntry *CurrentEntry = nullptr;
    int VisibleEntries = 1;
    int TopIndex = -1;
    bool MultiArticle = false;
    bool ColourEntries = true;
    QColor CurrentColour, OtherColour;
    int DefaultTitleLength = 20;
    QString LastTitle = QStringLiteral(" ");
    bool ExportInProgress = false;
    bool ReverseOrder = false;

    int Count() const { return int(m_entries.size()); }
    TMemoEntry *Entry(int index) const { return m_entries.value(index); } // 0-based
    const QList<TMemoEntry *> &Entries() const { return m_entries; }
    QScrollBar *ScrollBar() const { return m_scroll; }
    QWidget *ClientPanel() const { return m_client; }

    virtual void ScrollBarChanged();
    virtual void SetCurrentEntry(TMemoEntry *entry);
    virtual TMemoEntry *Add(const QString &text, const QString &voiceName);
    virtual TMemoEntry *AddEx(const QString &text, const QString &voiceName, bool makeCurrent);
    virtual void DeleteEntryLocked(TMemoEntry *entry) { DeleteEntry(entry, true); }
    virtual void DeleteEntry(TMemoEntry *entry, bool takeLock);
    virtual void ScrollUp();
    virtual void ScrollDown();
    virtual void ScrollToTop(int n); // 1-based
    virtual void MarkEntry(int n);   // 1-based

    void SetVisibleEntries(int n);
    void DeleteSelected(bool takeLock);
    void DeleteAll(bool takeLock);
    void OnEntryHandler(TMemoEntry *entry);
    int FindEntry(const TMemoEntry *entry) const; // 1-based, 0 when absent
    int FirstPosition() const { return m_entries.isEmpty() ? 0 : 1; }
    int LastPosition() const { return Count(); }
    void UnlockAllEntries();
    void DeleteBlankEntries(bool takeLock);
    enum { DirDefault = 0, DirNext = 1, DirPrevious = 2 };
    TMemoEntry *NextEntry(const TMemoEntry *entry, int direction) const;
    void Lock();
    void Unlock();
    bool IsLocked() const { return m_locked; }
    void SetAllVoices(const QString &name);
    void RenumberTitles();

    // Called with "beep" and a message when DeleteSelected has nothing to delete.
    std::function<void(const QString &)> OnNothingSelected;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void log(const char *what) const;
    TMemoEntry *addEntry(const QString &text, const QString &voiceName, bool makeCurrent, bool colourFirst);
    void setMaximum();
    virtual void entryAdded(TMemoEntry *) {}
    virtual void listChanged() {}
    // Sets up an article's editor, each time one is made.
    virtual void editorMade(TMemoEntry *entry);
    // The article was shown: editors of articles not shown lately are let go.
    void keepEditorOf(TMemoEntry *entry);
    TMemoEntry *newEntry();

    QList<TMemoEntry *> m_entries;
    QList<QPointer<TMemoEntry>> m_recent; // articles shown lately, the latest first
    QScrollBar *m_scroll;
    QWidget *m_client;
    bool m_locked = false;
};

// The main window's list: one article shown at a time, the drop-down of
// titles, the colours of every editor, and the stored list file.
class TMemoListBox_2 : public TMemoListBox {
    Q_OBJECT
public:
    explicit TMemoListBox_2(QWidget *parent = nullptr);
    ~TMemoListBox_2() override;

    std::function<void(TMemoEntry *)> OnDisplayArticle;
    std::function<void()> OnShiftTab;
    std::function<void(QScrollBar *, int)> OnScrollTrack;
    // Told each time an article's editor is made (the window's own set-up of editors).
    std::function<void(TMemoEntry *)> OnEditorMade;
    QComboBox *DropDown = nullptr;
    QColor FontColour = Qt::black;
    QColor HighlightBackColour = Qt::black, HighlightTextColour = Qt::white;

    void ScrollBarChanged() override;
    void SetCurrentEntry(TMemoEntry *entry) override;
    TMemoEntry *Add(const QString &text, const QString &voiceName) override;
    TMemoEntry *AddEx(const QString &text, const QString &voiceName, bool makeCurrent) override;
    void DeleteEntry(TMemoEntry *entry, bool takeLock) override;
    void ScrollUp() override;
    void ScrollDown() override;
    void ScrollToTop(int n) override;

    int Position() const; // the scroll position (0-based index of the shown article)
    void SetBackgroundColour(const QColor &c);
    void SetFontColour(const QColor &c);
    void SetHighlightBackColour(const QColor &c);
    void SetHighlightTextColour(const QColor &c);
    // The font of every article's text (also of those added later).
    void SetArticleFont(const QFont &font);
    QFont ArticleFont() const { return m_font; }
    void SetCurrentReadOnly(bool flag);

    // Reads a list file; returns the error text (empty when all was read).
    // With `keepAside` (the list the program saves to), a file that could not
    // be read whole is moved aside so the next export cannot overwrite it.
    QString Import(const QString &path, bool keepAside = true);
    // Writes the stored list atomically and waits for it; false when it could not be written
    // (the old file stays whole, and the automatic save tries again later).
    bool ExportList(const QString &path);
    QString LastSaveError() const { return m_lastSaveError; } // why the last export failed
    // Writes the list to the first of its kept places (ArticleListFile::KeptPlaces) that takes
    // it, for when its own folder cannot; the place written, or empty.
    QString KeepElsewhere(const QString &listPath);
    // Before an exit: true when the list is saved at `listPath`, or when it cannot be and
    // `exitAnyway` (told why) says to leave all the same.
    bool SavedForExit(const QString &listPath, const std::function<bool(const QString &error)> &exitAnyway);
    // The last save as the program ends: the list in its place, else kept elsewhere (no
    // second write right after SavedForExit saved it).
    void SaveAtExit(const QString &listPath);
    // Writes the whole stored list off the GUI thread now (articles were added or removed).
    void SaveInBackground();
    // Told when saving starts failing (the reason) and when it works again (empty).
    std::function<void(const QString &)> OnSaveFailed;
    // Where the list is saved at most `delayMs` after a change (empty: nowhere). The saving
    // runs off the GUI thread; typing into an article of a long list is kept in a small
    // journal beside it until the list is written whole again, once typing has paused.
    void SetAutoSavePath(const QString &path, int delayMs = 2000);
    // Something other than the text of an article changed: the list is written whole.
    void ScheduleExport();
    // Full writes of the list made off the GUI thread so far.
    int BackgroundSaves() const;
    // While it says so, the automatic save waits (long work on the texts is saved once done).
    std::function<bool()> SaveHeld;
    bool ExportPending() const;

protected:
    void editorMade(TMemoEntry *entry) override;
    void listChanged() override { ScheduleExport(); }

private:
    QString appendStored(const QList<ArticleListFile::StoredArticle> &articles);
    QString applyJournal(const QString &path, const ArticleListFile::FileIdentity &read);
    QList<ArticleListFile::StoredArticle> snapshot();
    void autoSave();
    void saveFull();
    void saveJournal();
    void textEdited(const TMemoEntry *entry);
    void fullWritten(const QString &error);
    void afterAdd(TMemoEntry *entry);
    void scrollThen(const std::function<void()> &scroll);
    void colourEditor(TMemoEntry *entry) const;
    QColor m_thirdColour;
    QFont m_font;
    QString m_autoSavePath;
    QTimer m_saveTimer;
    int m_saveDelay = 2000;
    bool m_saveFailing = false;
    QString m_lastSaveError;
    bool m_savedForExit = false;
    std::unique_ptr<ListSaver> m_saver;
    QSet<const TMemoEntry *> m_dirty; // texts changed since the last full write was queued
    bool m_structural = false;        // articles added, removed or renamed since then
    qint64 m_listChars = 0;           // the texts' length at the last full write
    QTimer m_quietTimer;
    // Lists of more text than this are journaled while typed into (4 MB on disk).
    static constexpr qint64 kJournalFromChars = 2 << 20;
    static constexpr int kQuietFullSaveMs = 30000;
    static constexpr int kSaveRetryMs = 10000;
};
