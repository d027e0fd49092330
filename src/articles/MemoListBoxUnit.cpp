#include "articles/MemoListBoxUnit.h"

#include <algorithm>

#include "articles/ArticleListFile.h"
#include "articles/ListSaver.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QScrollBar>

#include <cmath>

namespace {

QString titleFormat()
{
    const TPreferences *p = TPreferences::Instance();
    return p ? p->Switches.ArticleTitleFormatString : QString();
}

int maxArticleCount()
{
    const TPreferences *p = TPreferences::Instance();
    return p ? p->Switches.MaxArticleCount : -1;
}

bool singleDefaultTitles()
{
    const TPreferences *p = TPreferences::Instance();
    return p ? p->SI_DefaultTitles() : true;
}

// Holds the list lock for one operation.
class ListLock {
public:
    ListLock(TMemoListBox *list, bool take) : m_list(take ? list : nullptr)
    {
        if (m_list)
            m_list->Lock();
    }
    ~ListLock()
    {
        if (m_list)
            m_list->Unlock();
    }
    ListLock(const ListLock &) = delete;
    ListLock &operator=(const ListLock &) = delete;

private:
    TMemoListBox *m_list;
};

} // namespace

// ---- base list ---------------------------------------------------------------------------

TMemoListBox::TMemoListBox(QWidget *parent)
    : QFrame(parent), CurrentColour(palette().color(QPalette::Base)), OtherColour(palette().color(QPalette::Button)),
      m_scroll(new QScrollBar(Qt::Vertical, this)), m_client(new QWidget(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client->setObjectName(QStringLiteral("ArticlePanel"));
    layout->addWidget(m_client, 1);
    layout->addWidget(m_scroll);
    m_scroll->setRange(0, 0);
    m_scroll->hide();
    if (const TPreferences *p = TPreferences::Instance())
        MultiArticle = p->MultipleArticleMode();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { ScrollBarChanged(); });
}

TMemoListBox::~TMemoListBox() = default;

void TMemoListBox::log(const char *what) const
{
    UtilsClass::LogMessageW(QStringLiteral("MemoListBox - %1 [%2 0]").arg(QLatin1String(what)).arg(Count()));
}

void TMemoListBox::ScrollBarChanged() { ScrollToTop(m_scroll->value() + 1); }

void TMemoListBox::SetCurrentEntry(TMemoEntry *entry) { CurrentEntry = entry; }

TMemoEntry *TMemoListBox::Add(const QString &text, const QString &voiceName)
{
    return addEntry(text, voiceName, true, true);
}

TMemoEntry *TMemoListBox::AddEx(const QString &text, const QString &voiceName, bool makeCurrent)
{
    return addEntry(text, voiceName, makeCurrent, false);
}

void TMemoListBox::setMaximum()
{
    const QSignalBlocker block(m_scroll);
    m_scroll->setMaximum(qMax(0, VisibleEntries < Count() ? Count() - VisibleEntries : Count() - 1));
    m_scroll->setPageStep(qMax(1, VisibleEntries));
}

TMemoEntry *TMemoListBox::addEntry(const QString &text, const QString &voiceName, bool makeCurrent, bool colourFirst)
{
    const int limit = maxArticleCount();
    if (limit >= 0 && Count() >= limit)
        throw EMemoListMaxCountExceeded(tr("Maximum article count exceeded"));
    ListLock lock(this, true);
    log("Add");
    TMemoEntry *entry = nullptr;
    for (TMemoEntry *e : std::as_const(m_entries))
        if (e->TextLength() == 0) {
            entry = e; // a blank article takes the new text
            break;
        }
    if (!entry) {
        if (!MultiArticle)
            DeleteAll(false);
        try {
            entry = newEntry();
        } catch (...) {
            UtilsClass::LogMessage("Create Memo Entry Failed");
            throw;
        }
        entry->VoiceName = voiceName;
        m_entries.append(entry);
        UtilsClass::LogMessageW(QStringLiteral("Added entry at position %1").arg(m_entries.size() - 1));
    }
    entry->SetText(text);
    setMaximum();

    auto makeItCurrent = [&] {
        if (isVisible())
            entry->Editor()->setFocus();
        if (CurrentEntry && CurrentEntry != entry)
            CurrentEntry->SetColor(OtherColour);
        entry->SetColor(CurrentColour);
        CurrentEntry = entry;
        ScrollToTop(VisibleEntries < Count() ? Count() - VisibleEntries + 1 : 1);
    };
    auto giveTitle = [&] {
        if (!titleFormat().isEmpty())
            entry->NumberTitle(Count());
        else if (MultiArticle || singleDefaultTitles())
            entry->TitleFromText(DefaultTitleLength);
        else
            entry->Title = LastTitle;
    };
    if (colourFirst) {
        makeItCurrent();
        giveTitle();
    } else {
        giveTitle();
        if (makeCurrent) {
            makeItCurrent();
        } else {
            entry->SetColor(OtherColour);
            ScrollToTop(TopIndex);
        }
    }
    entryAdded(entry);
    listChanged();
    return entry;
}

TMemoEntry *TMemoListBox::newEntry()
{
    auto *entry = new TMemoEntry(m_client);
    entry->resize(m_client->width(), entry->height());
    entry->OnEditorMade = [this](TMemoEntry *e) { editorMade(e); };
    return entry;
}

void TMemoListBox::editorMade(TMemoEntry *entry)
{
    entry->Editor()->OnEnter = [this, entry] { OnEntryHandler(entry); };
}

void TMemoListBox::keepEditorOf(TMemoEntry *entry)
{
    // Enough editors for the articles shown at once and some way back, each with its undo
    // history; the others hold their text as plain text.
    const int keep = qMax(VisibleEntries, 1) + 8;
    m_recent.removeAll(entry);
    m_recent.prepend(entry);
    for (qsizetype i = m_recent.size() - 1; i >= keep; --i) {
        TMemoEntry *e = m_recent[i];
        if (e && (e == CurrentEntry || e->isVisible() || e->Locked))
            continue;
        if (!e || e->ReleaseEditor())
            m_recent.removeAt(i);
    }
}

void TMemoListBox::DeleteEntry(TMemoEntry *entry, bool takeLock)
{
    log("DeleteMemoEntry");
    ListLock lock(this, takeLock);
    const qsizetype index = m_entries.indexOf(entry);
    if (index < 0)
        return;
    if (entry->Locked)
        throw EMemoEntryLocked(QStringLiteral("Memo Entry Locked"));
    UtilsClass::LogMessageW(QStringLiteral("MemoListBox - Deleting position %1").arg(index));
    LastTitle = entry->Title;
    if (CurrentEntry == entry)
        CurrentEntry = nullptr;
    m_entries.removeAt(index);
    entry->hide();
    entry->deleteLater();
    if (Count() >= 1) {
        ScrollToTop(1);
        setMaximum();
    }
    if (!titleFormat().isEmpty())
        RenumberTitles();
    listChanged();
}

void TMemoListBox::DeleteAll(bool takeLock)
{
    log("DeleteAll");
    ListLock lock(this, takeLock);
    if (m_entries.isEmpty()) {
        log("DeleteAll - Empty List");
        CurrentEntry = nullptr;
        return;
    }
    for (const TMemoEntry *e : std::as_const(m_entries))
        if (e->Locked)
            throw EMemoEntryLocked(QStringLiteral("Memo Entry Locked"));
    for (TMemoEntry *e : std::as_const(m_entries)) {
        LastTitle = e->Title;
        e->hide();
        e->deleteLater();
    }
    m_entries.clear();
    CurrentEntry = nullptr;
    setMaximum();
    listChanged();
}

void TMemoListBox::DeleteSelected(bool takeLock)
{
    ListLock lock(this, takeLock);
    if (CurrentEntry) {
        DeleteEntry(CurrentEntry, false);
        CurrentEntry = nullptr;
    } else {
        QApplication::beep();
        if (OnNothingSelected)
            OnNothingSelected(QStringLiteral("No rows are currently selected"));
    }
}

void TMemoListBox::DeleteBlankEntries(bool takeLock)
{
    ListLock lock(this, takeLock);
    bool removed = false;
    while (!m_entries.isEmpty() && m_entries.last()->TextLength() == 0 && !m_entries.last()->Locked) {
        TMemoEntry *e = m_entries.takeLast();
        if (CurrentEntry == e)
            CurrentEntry = nullptr;
        e->hide();
        e->deleteLater();
        removed = true;
    }
    if (removed) {
        setMaximum();
        listChanged();
    }
}

void TMemoListBox::ScrollUp()
{
    if (m_scroll->value() > 0) {
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(m_scroll->value() - 1);
        ScrollToTop(m_scroll->value() + 1);
    }
}

void TMemoListBox::ScrollDown()
{
    if (m_scroll->value() < m_scroll->maximum()) {
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(m_scroll->value() + 1);
        ScrollToTop(m_scroll->value() + 1);
    }
}

void TMemoListBox::ScrollToTop(int n)
{
    UtilsClass::LogMessageW(QStringLiteral("MemoListBox - ScrollToTop(%1)").arg(n));
    if (Count() == 0)
        return;
    n = qBound(1, n, Count());
    int k;
    if (VisibleEntries < Count()) {
        m_scroll->show();
        k = VisibleEntries;
    } else {
        m_scroll->hide();
        k = Count();
    }
    const int h = int(std::lround(double(m_client->height()) / qMax(1, k)));
    for (int i = 0; i < Count(); ++i) {
        TMemoEntry *e = m_entries[i];
        const int slot = i - (n - 1);
        if (slot >= 0 && slot < VisibleEntries) {
            e->Editor(); // a shown article has its editor
            e->setGeometry(0, slot * h, m_client->width(), h);
            e->show();
            keepEditorOf(e);
        } else {
            e->hide();
        }
    }
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(n - 1);
    TopIndex = n;
}

void TMemoListBox::MarkEntry(int n)
{
    log("MarkEntry");
    TMemoEntry *entry = m_entries.value(n - 1);
    if (!entry)
        return;
    CurrentEntry = entry;
    entry->SetColor(CurrentColour);
    if (entry->isVisible())
        entry->Editor()->setFocus();
    for (TMemoEntry *e : std::as_const(m_entries))
        if (e != entry && e->isVisible())
            e->SetColor(OtherColour);
    // Brought into view; it is painted when the program's loop next runs.
    if (!entry->isVisible())
        ScrollToTop(VisibleEntries < n ? n - VisibleEntries + 1 : 1);
}

void TMemoListBox::SetVisibleEntries(int n)
{
    VisibleEntries = qMax(1, n);
    setMaximum();
    ScrollToTop(qMax(1, TopIndex));
}

void TMemoListBox::OnEntryHandler(TMemoEntry *entry)
{
    if (!ColourEntries)
        return;
    if (CurrentEntry && CurrentEntry != entry)
        CurrentEntry->SetColor(OtherColour);
    CurrentEntry = entry;
    entry->SetColor(CurrentColour);
}

int TMemoListBox::FindEntry(const TMemoEntry *entry) const
{
    log("FindEntry");
    const qsizetype i = m_entries.indexOf(const_cast<TMemoEntry *>(entry));
    if (i < 0) {
        UtilsClass::LogMessage("FindEntry Failed");
        return 0;
    }
    UtilsClass::LogMessageW(QStringLiteral("MemoListBox - Found position %1").arg(i));
    return int(i) + 1;
}

void TMemoListBox::UnlockAllEntries()
{
    for (TMemoEntry *e : std::as_const(m_entries))
        e->Locked = false;
}

TMemoEntry *TMemoListBox::NextEntry(const TMemoEntry *entry, int direction) const
{
    if (direction == DirDefault)
        direction = ReverseOrder ? DirPrevious : DirNext;
    const qsizetype i = m_entries.indexOf(const_cast<TMemoEntry *>(entry));
    if (i < 0)
        return nullptr;
    return m_entries.value(direction == DirNext ? i + 1 : i - 1);
}

void TMemoListBox::Lock()
{
    if (m_locked)
        throw EMemoListLocked(QStringLiteral("Article list is currently locked"));
    m_locked = true;
}

void TMemoListBox::Unlock() { m_locked = false; }

void TMemoListBox::SetAllVoices(const QString &name)
{
    for (TMemoEntry *e : std::as_const(m_entries))
        e->VoiceName = name;
    listChanged();
}

void TMemoListBox::RenumberTitles()
{
    for (int i = 0; i < Count(); ++i)
        m_entries[i]->NumberTitle(i + 1);
}

void TMemoListBox::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    if (Count() > 0)
        ScrollToTop(qMax(1, TopIndex));
}

// ---- the main window's list --------------------------------------------------------------

TMemoListBox_2::TMemoListBox_2(QWidget *parent) : TMemoListBox(parent), m_thirdColour(CurrentColour)
{
    // The scroll events drive this list, not the value's change.
    disconnect(m_scroll, &QScrollBar::valueChanged, this, nullptr);
    connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderMove) {
            if (OnScrollTrack)
                OnScrollTrack(m_scroll, m_scroll->sliderPosition());
            return;
        }
        if (action == QAbstractSlider::SliderNoAction)
            return;
        // The new value is set after this signal.
        QMetaObject::invokeMethod(this, [this] { ScrollBarChanged(); }, Qt::QueuedConnection);
    });
    connect(m_scroll, &QScrollBar::sliderReleased, this, [this] { ScrollBarChanged(); });
    m_saveTimer.setSingleShot(true);
    connect(&m_saveTimer, &QTimer::timeout, this, &TMemoListBox_2::autoSave);
    m_quietTimer.setSingleShot(true);
    connect(&m_quietTimer, &QTimer::timeout, this, [this] {
        if (!m_dirty.isEmpty()) {
            m_structural = true; // typing paused: the journal is folded into the list
            autoSave();
        }
    });
}

// The writes in progress end before the list goes.
TMemoListBox_2::~TMemoListBox_2() = default;

void TMemoListBox_2::ScrollBarChanged()
{
    m_scroll->setEnabled(false);
    try {
        ScrollToTop(m_scroll->value() + 1);
        if (OnDisplayArticle)
            OnDisplayArticle(Entry(m_scroll->value()));
    } catch (...) {
        m_scroll->setEnabled(true);
        throw;
    }
    m_scroll->setEnabled(true);
}

void TMemoListBox_2::SetCurrentEntry(TMemoEntry *entry)
{
    TMemoListBox::SetCurrentEntry(entry);
    if (OnDisplayArticle)
        OnDisplayArticle(entry);
}

void TMemoListBox_2::afterAdd(TMemoEntry *entry)
{
    entry->Wrapper()->OnShiftTab = [this] {
        if (OnShiftTab)
            OnShiftTab();
    };
    m_scroll->setPageStep(Count() > 3 ? Count() / 4 : 1);
}

TMemoEntry *TMemoListBox_2::Add(const QString &text, const QString &voiceName)
{
    TMemoEntry *e = TMemoListBox::Add(text, voiceName);
    afterAdd(e);
    return e;
}

TMemoEntry *TMemoListBox_2::AddEx(const QString &text, const QString &voiceName, bool makeCurrent)
{
    TMemoEntry *e = TMemoListBox::AddEx(text, voiceName, makeCurrent);
    afterAdd(e);
    return e;
}

void TMemoListBox_2::editorMade(TMemoEntry *entry)
{
    TMemoListBox::editorMade(entry);
    colourEditor(entry);
    entry->Editor()->setFont(m_font);
    // Typing is saved within the delay.
    connect(entry->Editor()->document(), &QTextDocument::contentsChanged, this, [this, entry] { textEdited(entry); });
    if (OnEditorMade)
        OnEditorMade(entry);
}

void TMemoListBox_2::DeleteEntry(TMemoEntry *entry, bool takeLock)
{
    const int p = Position();
    TMemoListBox::DeleteEntry(entry, takeLock);
    ScrollToTop(p != Count() ? p + 1 : p);
}

void TMemoListBox_2::scrollThen(const std::function<void()> &scroll)
{
    // The shown article is always the current one, read from its start.
    if (Count() == 0) {
        CurrentEntry = nullptr;
        return;
    }
    scroll();
    CurrentEntry = Entry(Position());
    if (CurrentEntry)
        CurrentEntry->Editor()->SetSelStart(0);
}

void TMemoListBox_2::ScrollUp()
{
    scrollThen([this] { TMemoListBox::ScrollUp(); });
}

void TMemoListBox_2::ScrollDown()
{
    scrollThen([this] { TMemoListBox::ScrollDown(); });
}

void TMemoListBox_2::ScrollToTop(int n)
{
    scrollThen([this, n] { TMemoListBox::ScrollToTop(n); });
}

int TMemoListBox_2::Position() const { return m_scroll->value(); }

void TMemoListBox_2::colourEditor(TMemoEntry *entry) const
{
    QPalette pal = entry->Editor()->palette();
    pal.setColor(QPalette::Text, FontColour);
    entry->Editor()->setPalette(pal);
    entry->Editor()->SetHighlightColours(HighlightTextColour, HighlightBackColour);
}

void TMemoListBox_2::SetBackgroundColour(const QColor &c)
{
    CurrentColour = OtherColour = m_thirdColour = c;
    for (TMemoEntry *e : std::as_const(m_entries))
        e->SetColor(c);
}

void TMemoListBox_2::SetFontColour(const QColor &c)
{
    FontColour = c;
    for (TMemoEntry *e : std::as_const(m_entries))
        if (e->HasEditor())
            colourEditor(e);
}

void TMemoListBox_2::SetHighlightBackColour(const QColor &c)
{
    HighlightBackColour = c;
    for (TMemoEntry *e : std::as_const(m_entries))
        if (e->HasEditor())
            colourEditor(e);
}

void TMemoListBox_2::SetHighlightTextColour(const QColor &c)
{
    HighlightTextColour = c;
    for (TMemoEntry *e : std::as_const(m_entries))
        if (e->HasEditor())
            colourEditor(e);
}

void TMemoListBox_2::SetArticleFont(const QFont &font)
{
    m_font = font;
    for (TMemoEntry *e : std::as_const(m_entries))
        if (e->HasEditor())
            e->Editor()->setFont(font);
}

void TMemoListBox_2::SetCurrentReadOnly(bool flag)
{
    if (TMemoEntry *e = Entry(Position()); e && e->ReadOnly != flag)
        e->SetReadOnly(flag);
}

QString TMemoListBox_2::Import(const QString &path, bool keepAside)
{
    const ArticleListFile::FileIdentity identity = ArticleListFile::IdentityOf(path);
    const bool ownList = m_saver && path == m_saver->ListPath();
    ArticleListFile::ReadResult r = ArticleListFile::Read(path);
    if (r.empty) {
        if (ownList)
            m_saver->ListIsOnDisk();
        return QString();
    }
    QString error = appendStored(r.articles);
    m_saveTimer.stop(); // what was just read needs no saving
    m_dirty.clear();
    m_structural = false;
    m_listChars = 0;
    for (const ArticleListFile::StoredArticle &a : std::as_const(r.articles))
        m_listChars += a.text.size();
    r.articles.clear();
    if (ownList && r.error.isEmpty() && error.isEmpty()) {
        // Typing that only reached the journal comes back, and the list is written whole.
        error = applyJournal(path, identity);
        if (m_structural)
            SaveInBackground();
        else
            m_saver->ListIsOnDisk();
    }
    if (error.isEmpty())
        error = r.error;
    if (error.isEmpty())
        return QString();
    UtilsClass::LogMessageW(QStringLiteral("Import List Exception: ") + error);
    // The damaged file stays for the user; the next export writes what was read.
    if (keepAside && !r.error.isEmpty())
        ArticleListFile::KeepAside(path);
    return error;
}

QString TMemoListBox_2::appendStored(const QList<ArticleListFile::StoredArticle> &articles)
{
    // The articles become plain-text entries in one pass: an editor is made only for an
    // article that is shown, and the list is laid out once at the end.
    log("Import");
    ListLock lock(this, true);
    const bool numbered = !titleFormat().isEmpty();
    const int limit = maxArticleCount();
    QList<TMemoEntry *> blanks; // a blank article takes the next text, as with Add
    for (TMemoEntry *e : std::as_const(m_entries))
        if (e->TextLength() == 0)
            blanks << e;
    QString error;
    TMemoEntry *last = nullptr;
    for (const ArticleListFile::StoredArticle &a : articles) {
        TMemoEntry *e = nullptr;
        if (!blanks.isEmpty()) {
            e = blanks.takeFirst();
        } else if (limit >= 0 && Count() >= limit) {
            error = tr("Maximum article count exceeded");
            break;
        } else {
            if (!MultiArticle) {
                DeleteAll(false);
                blanks.clear(); // gone with the rest
            }
            e = newEntry();
            m_entries.append(e);
            e->Wrapper()->OnShiftTab = [this] {
                if (OnShiftTab)
                    OnShiftTab();
            };
        }
        e->SetText(a.text);
        e->VoiceName = a.voice;
        if (numbered)
            e->NumberTitle(Count());
        else
            e->Title = a.title;
        e->ExternalFileName = ArticleListFile::ExternalFilePath(a.text);
        e->SetReadOnly(!e->ExternalFileName.isEmpty());
        if (!e->ExternalFileName.isEmpty())
            UtilsClass::LogMessageW(QStringLiteral("External File: ") + e->ExternalFileName);
        e->SetColor(OtherColour);
        if (e->TextLength() == 0)
            blanks << e;
        last = e;
    }
    UtilsClass::LogMessageW(QStringLiteral("MemoListBox - Imported %1 articles").arg(articles.size()));
    if (DropDown) {
        QStringList titles;
        titles.reserve(Count());
        for (const TMemoEntry *e : std::as_const(m_entries))
            titles << e->Title;
        DropDown->addItems(titles);
    }
    setMaximum();
    m_scroll->setPageStep(Count() > 3 ? Count() / 4 : 1);
    if (last) {
        if (CurrentEntry && CurrentEntry != last)
            CurrentEntry->SetColor(OtherColour);
        CurrentEntry = last;
        last->SetColor(CurrentColour);
        ScrollToTop(VisibleEntries < Count() ? Count() - VisibleEntries + 1 : 1);
    }
    return error;
}

QString TMemoListBox_2::applyJournal(const QString &path, const ArticleListFile::FileIdentity &read)
{
    const QString journal = ArticleListFile::JournalPath(path);
    const ArticleListFile::JournalRead j = ArticleListFile::ReadJournal(journal);
    if (!j.present)
        return QString();
    if (!j.error.isEmpty()) {
        const QString aside = ArticleListFile::KeepAside(journal);
        UtilsClass::LogMessageW(QStringLiteral("Article journal not used: ") + j.error);
        return tr("The recovery journal of the article list could not be read (%1), so the changes it holds were "
                  "not applied. It was kept as %2.")
            .arg(j.error, aside.isEmpty() ? journal : aside);
    }
    if (!(j.base == read)) {
        // Written before the list was last written whole, which holds its changes.
        UtilsClass::LogMessage("Article journal older than the list: removed");
        QFile::remove(journal);
        return QString();
    }
    for (const ArticleListFile::JournalEntry &e : j.entries) {
        TMemoEntry *entry = Entry(e.index);
        if (!entry)
            continue;
        entry->Title = e.article.title;
        entry->VoiceName = e.article.voice;
        entry->SetText(e.article.text);
        if (DropDown && e.index < DropDown->count())
            DropDown->setItemText(e.index, entry->Title);
    }
    UtilsClass::LogMessageW(QStringLiteral("Article journal: %1 articles restored").arg(j.entries.size()));
    m_structural = true;
    return QString();
}

QList<ArticleListFile::StoredArticle> TMemoListBox_2::snapshot()
{
    // Cheap for articles kept as plain text (their text is shared, and lines are counted by
    // the writer); only the articles with editors are copied out of them.
    QList<ArticleListFile::StoredArticle> articles;
    articles.reserve(Count());
    m_listChars = 0;
    for (const TMemoEntry *e : std::as_const(m_entries)) {
        articles.append({e->Title, e->VoiceName, e->HasEditor() ? e->LineCount() : -1, e->Text()});
        m_listChars += articles.last().text.size();
    }
    return articles;
}

bool TMemoListBox_2::ExportList(const QString &path)
{
    log("ExportList");
    if (ExportInProgress) {
        UtilsClass::LogMessage("Bypass Export - already in progress");
        return false;
    }
    const bool ownList = m_saver && path == m_saver->ListPath();
    if (ownList)
        m_saver->WaitForIdle(); // the writes already queued come first
    ExportInProgress = true;
    if (ownList) {
        m_saveTimer.stop();
        m_quietTimer.stop();
    }
    QString error;
    const bool ok = ArticleListFile::Write(path, snapshot(), &error);
    m_lastSaveError = error;
    if (ownList && ok) {
        m_dirty.clear();
        m_structural = false;
        m_saver->ListIsOnDisk();
    }
    if (!ok) {
        // The old file is whole; tell once per failing spell, and try again later.
        UtilsClass::LogMessageW(QStringLiteral("ExportList failed writing %1: %2").arg(path, error));
        if (!m_saveFailing && OnSaveFailed)
            OnSaveFailed(error);
        if (path == m_autoSavePath) {
            m_structural = true;
            m_saveTimer.start(kSaveRetryMs);
        }
    } else if (m_saveFailing && OnSaveFailed) {
        OnSaveFailed(QString());
    }
    m_saveFailing = !ok;
    ExportInProgress = false;
    log("Export Complete");
    return ok;
}

bool TMemoListBox_2::SavedForExit(const QString &listPath, const std::function<bool(const QString &error)> &exitAnyway)
{
    if (ExportList(listPath)) {
        m_savedForExit = true; // the exit that follows at once need not write it again
        return true;
    }
    if (exitAnyway(m_lastSaveError))
        return true;
    UtilsClass::LogMessage("Exit cancelled: the article list cannot be saved");
    return false;
}

void TMemoListBox_2::SaveAtExit(const QString &listPath)
{
    if (std::exchange(m_savedForExit, false))
        return;
    if (!ExportList(listPath))
        KeepElsewhere(listPath); // nothing is lost for want of room in the data folder
}

QString TMemoListBox_2::KeepElsewhere(const QString &listPath)
{
    for (const QString &place : ArticleListFile::KeptPlaces(listPath))
        if (ExportList(place)) {
            UtilsClass::LogMessageW(QStringLiteral("The article list could not be saved in %1; it is kept in %2 until the next start")
                                        .arg(listPath, place));
            return place;
        }
    UtilsClass::LogMessageW(QStringLiteral("The article list could not be saved in %1 nor kept anywhere else").arg(listPath));
    return QString();
}

void TMemoListBox_2::SaveInBackground()
{
    if (!m_saver)
        return;
    m_structural = true;
    m_saveTimer.stop();
    autoSave();
}

void TMemoListBox_2::autoSave()
{
    if (!m_saver)
        return;
    // A text still coming in is not saved half; long work on the texts is saved once done.
    const bool wait = (SaveHeld && SaveHeld()) || std::any_of(m_entries.cbegin(), m_entries.cend(), [](const TMemoEntry *e) {
                          return e->HasEditor() && e->Editor()->Loading();
                      });
    if (wait) {
        m_saveTimer.start(m_saveDelay);
        return;
    }
    if (m_structural || m_listChars < kJournalFromChars)
        saveFull();
    else
        saveJournal();
}

void TMemoListBox_2::saveFull()
{
    m_saveTimer.stop();
    m_quietTimer.stop();
    m_dirty.clear();
    m_structural = false;
    m_saver->SaveFull(snapshot());
}

void TMemoListBox_2::saveJournal()
{
    QList<ArticleListFile::JournalEntry> entries;
    qint64 chars = 0;
    for (int i = 0; i < Count(); ++i)
        if (const TMemoEntry *e = m_entries[i]; m_dirty.contains(e)) {
            entries.append({i, {e->Title, e->VoiceName, -1, e->Text()}});
            chars += entries.last().article.text.size();
        }
    // When much of the list changed, the list itself is the smaller write.
    if (chars > m_listChars / 4) {
        saveFull();
        return;
    }
    m_saver->SaveJournal(std::move(entries));
    m_quietTimer.start(kQuietFullSaveMs);
}

void TMemoListBox_2::textEdited(const TMemoEntry *entry)
{
    m_dirty.insert(entry);
    if (m_saver && !m_saveTimer.isActive())
        m_saveTimer.start(m_saveDelay);
}

void TMemoListBox_2::fullWritten(const QString &error)
{
    if (!error.isEmpty()) {
        // The old file is whole; tell once per failing spell, and try again later.
        UtilsClass::LogMessageW(QStringLiteral("ExportList failed writing %1: %2").arg(m_autoSavePath, error));
        if (!m_saveFailing && OnSaveFailed)
            OnSaveFailed(error);
        m_saveFailing = true;
        m_structural = true;
        if (!m_saveTimer.isActive())
            m_saveTimer.start(kSaveRetryMs);
        return;
    }
    if (m_saveFailing && OnSaveFailed)
        OnSaveFailed(QString());
    m_saveFailing = false;
}

bool TMemoListBox_2::ExportPending() const { return m_saveTimer.isActive() || (m_saver && m_saver->Busy()); }

int TMemoListBox_2::BackgroundSaves() const { return m_saver ? m_saver->FullWrites() : 0; }

void TMemoListBox_2::SetAutoSavePath(const QString &path, int delayMs)
{
    m_autoSavePath = path;
    m_saveDelay = delayMs;
    if (m_saver && m_saver->ListPath() == path)
        return;
    m_saver.reset();
    if (path.isEmpty())
        return;
    m_saver = std::make_unique<ListSaver>(path);
    connect(m_saver.get(), &ListSaver::FullWritten, this, &TMemoListBox_2::fullWritten);
    // Typing the journal could not keep goes into the list itself (whose failure is reported).
    connect(m_saver.get(), &ListSaver::JournalFailed, this, [this] {
        m_structural = true;
        if (!m_saveTimer.isActive())
            m_saveTimer.start(m_saveDelay);
    });
}

void TMemoListBox_2::ScheduleExport()
{
    // Counted from the first unsaved change, not restarted by the next: typing that never
    // pauses is still saved within the delay.
    m_structural = true;
    if (m_saver && !m_saveTimer.isActive())
        m_saveTimer.start(m_saveDelay);
}
