#include "articles/MemoListBoxUnit.h"

#include <algorithm>

#include "articles/ArticleListFile.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QComboBox>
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
        throw EMemoListMaxCountExceeded(QStringLiteral("Maximum article count exceeded"));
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
            entry = new TMemoEntry(m_client);
        } catch (...) {
            UtilsClass::LogMessage("Create Memo Entry Failed");
            throw;
        }
        entry->resize(m_client->width(), entry->height());
        entry->VoiceName = voiceName;
        m_entries.append(entry);
        UtilsClass::LogMessageW(QStringLiteral("Added entry at position %1").arg(m_entries.size() - 1));
    }
    entry->SetText(text);
    entry->Editor()->OnEnter = [this, entry] { OnEntryHandler(entry); };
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
            e->setGeometry(0, slot * h, m_client->width(), h);
            e->show();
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
    if (!entry->isVisible()) {
        ScrollToTop(VisibleEntries < n ? n - VisibleEntries + 1 : 1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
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
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        // A text still coming in is not saved half; long work on the texts is saved once done.
        const bool wait = (SaveHeld && SaveHeld()) ||
                          std::any_of(m_entries.cbegin(), m_entries.cend(), [](const TMemoEntry *e) { return e->Editor()->Loading(); });
        if (wait) {
            m_saveTimer.start();
            return;
        }
        ExportList(m_autoSavePath);
    });
}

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
    colourEditor(entry);
    entry->Editor()->setFont(m_font);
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

void TMemoListBox_2::entryAdded(TMemoEntry *entry)
{
    // Typing is saved shortly after it stops.
    connect(entry->Editor()->document(), &QTextDocument::contentsChanged, this, &TMemoListBox_2::ScheduleExport,
            Qt::UniqueConnection);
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
        colourEditor(e);
}

void TMemoListBox_2::SetHighlightBackColour(const QColor &c)
{
    HighlightBackColour = c;
    for (TMemoEntry *e : std::as_const(m_entries))
        colourEditor(e);
}

void TMemoListBox_2::SetHighlightTextColour(const QColor &c)
{
    HighlightTextColour = c;
    for (TMemoEntry *e : std::as_const(m_entries))
        colourEditor(e);
}

void TMemoListBox_2::SetArticleFont(const QFont &font)
{
    m_font = font;
    for (TMemoEntry *e : std::as_const(m_entries))
        e->Editor()->setFont(font);
}

void TMemoListBox_2::SetCurrentReadOnly(bool flag)
{
    if (TMemoEntry *e = Entry(Position()); e && e->ReadOnly != flag)
        e->SetReadOnly(flag);
}

QString TMemoListBox_2::Import(const QString &path, bool keepAside)
{
    const ArticleListFile::ReadResult r = ArticleListFile::Read(path);
    if (r.empty)
        return QString();
    const bool numbered = !titleFormat().isEmpty();
    int n = 0;
    for (const ArticleListFile::StoredArticle &a : r.articles) {
        TMemoEntry *e = Add(a.text, a.voice);
        e->VoiceName = a.voice;
        if (numbered)
            e->NumberTitle(Count());
        else
            e->Title = a.title;
        e->CaretToStart();
        e->ExternalFileName = ArticleListFile::ExternalFilePath(a.text);
        e->SetReadOnly(!e->ExternalFileName.isEmpty());
        if (!e->ExternalFileName.isEmpty())
            UtilsClass::LogMessageW(QStringLiteral("External File: ") + e->ExternalFileName);
        if (++n % 10 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    for (TMemoEntry *e : std::as_const(m_entries)) {
        e->Editor()->ClearUndo();
        if (DropDown)
            DropDown->addItem(e->Title);
    }
    m_saveTimer.stop(); // what was just read needs no saving
    if (r.error.isEmpty())
        return QString();
    UtilsClass::LogMessageW(QStringLiteral("Import List Exception: ") + r.error);
    // The damaged file stays for the user; the next export writes what was read.
    if (keepAside)
        ArticleListFile::KeepAside(path);
    return r.error;
}

bool TMemoListBox_2::ExportList(const QString &path)
{
    log("ExportList");
    if (ExportInProgress) {
        UtilsClass::LogMessage("Bypass Export - already in progress");
        return false;
    }
    ExportInProgress = true;
    m_saveTimer.stop();
    QList<ArticleListFile::StoredArticle> snapshot;
    snapshot.reserve(Count());
    for (const TMemoEntry *e : std::as_const(m_entries))
        snapshot.append({e->Title, e->VoiceName, e->Editor()->LineCount(), e->Text()});
    QString error;
    const bool ok = ArticleListFile::Write(path, snapshot, &error);
    if (!ok) {
        // The old file is whole; tell once per failing spell, and try again later.
        UtilsClass::LogMessageW(QStringLiteral("ExportList failed writing %1: %2").arg(path, error));
        if (!m_saveFailing && OnSaveFailed)
            OnSaveFailed(error);
        if (path == m_autoSavePath)
            m_saveTimer.start(kSaveRetryMs);
    } else if (m_saveFailing && OnSaveFailed) {
        OnSaveFailed(QString());
    }
    m_saveFailing = !ok;
    ExportInProgress = false;
    log("Export Complete");
    return ok;
}

void TMemoListBox_2::SetAutoSavePath(const QString &path, int delayMs)
{
    m_autoSavePath = path;
    m_saveDelay = delayMs;
}

void TMemoListBox_2::ScheduleExport()
{
    // Counted from the first unsaved change, not restarted by the next: typing that never
    // pauses is still saved within the delay.
    if (!m_autoSavePath.isEmpty() && !m_saveTimer.isActive())
        m_saveTimer.start(m_saveDelay);
}
