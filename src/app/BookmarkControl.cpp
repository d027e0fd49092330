// Bookmarks: placed in an article's text, listed in the Edit menu, jumped to (also while the
// article is read aloud).

#include "app/ReaderUnit.h"
#include "app/Reading.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/SearchDialogs.h"
#include "gui/StatusLine.h"
#include "speech/LectavoxTTSUnit.h"
#include "text/TextSearch.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QMenu>

using namespace QuillonTools;

void TForm1::AddBookmark1Click()
{
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e || !e->ExternalFileName.isEmpty() || e->Locked)
        return;
    TAddBookmarkForm form(textsearch::Bookmarks(e->Editor()->RawText()), this);
    if (form.exec() != QDialog::Accepted)
        return;
    e->Editor()->SetSelText(textsearch::BookmarkTag(form.BookmarkName));
    StatusPanel0->Announce(tr("Bookmark %1 added").arg(form.BookmarkName));
}

void TForm1::loadBookmarks(QMenu *menu)
{
    menu->clear();
    TMemoEntry *e = m_list->CurrentEntry;
    const QStringList names = e ? textsearch::Bookmarks(e->Editor()->RawText()) : QStringList();
    for (const QString &name : names) {
        QAction *a = menu->addAction(QString(name).replace(u'&', QLatin1String("&&")));
        a->setData(name);
        connect(a, &QAction::triggered, this, [this, name] {
            if (TMemoEntry *article = m_list->CurrentEntry) {
                try {
                    GoToBookmark(article, name);
                } catch (const std::exception &ex) {
                    ShowUserMessage(QString::fromUtf8(ex.what()), mtError);
                }
            }
        });
    }
    menu->menuAction()->setEnabled(!names.isEmpty() && State != stVoiceInit);
}

void TForm1::GoToBookmark(TMemoEntry *article, const QString &name)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered GoToBookmark (") + name + u')');
    const bool speaking = State == stPlay && m_tts->PlayMode == 2;
    bool skip = false;
    if (speaking) {
        m_reading->NavigationMode = false;
        m_tts->SetKeepEngineActive(false);
        m_reading->NavigationUnit = 3;
        skip = m_reading->SkipAllowed;
        m_reading->StopPlay(false);
        SetState(stSimPause);
    }
    const auto [at, length] = textsearch::FindBookmark(article->Editor()->RawText(), name);
    if (at < 0) {
        UtilsClass::LogMessageW(QStringLiteral("GoToBookmark Exception: Bookmark ") + name + QStringLiteral(" not found in text"));
        throw std::runtime_error(tr("Bookmark %1 not found in text").arg(name).toStdString());
    }
    article->Editor()->Select(int(at), int(length));
    article->CentreCaretLine();
    article->Editor()->ScrollInView();
    if (speaking) {
        m_reading->SkipAllowed = skip;
        m_reading->setDoneHandler(m_reading->SkipAllowed ? &Reading::PlayNext : &Reading::PlaySelectedFinished);
        if (at + length >= article->TextLength())
            m_reading->PlayNext();
        else
            m_reading->ReadfromCursor1Click();
    }
    UtilsClass::LogMessage("Exit GoToBookmark");
}
