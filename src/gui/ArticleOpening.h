#pragma once
// Opening documents as articles: one opening at a time, off the GUI thread, with a "Working ..."
// window that can stop it; files asked for meanwhile wait their turn.

#include "app/ArticleFiles.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

class TMemoEntry;
class TPreferences;
class TWorkingForm;
class QWidget;

// What opening asks of the program.
class OpeningHost {
public:
    virtual ~OpeningHost() = default;
    // Adds an article (nullptr when the list takes no more).
    virtual TMemoEntry *AddArticle(const QString &text, const QString &title, int titleLength, const QString &voice) = 0;
    // The voice a file names when it is installed, else the voice for new articles.
    virtual QString VoiceFor(const QString &named) const = 0;
    virtual void ShowError(const QString &message) = 0;
    // The list changed: it is saved a moment later.
    virtual void ListChanged() = 0;
};

class ArticleOpening : public QObject {
    Q_OBJECT
public:
    // The "Working ..." window and the external-file notice belong to `window`.
    ArticleOpening(TPreferences &prefs, OpeningHost &host, QWidget *window);

    // An opening runs (a new one is refused meanwhile).
    bool Busy() const { return m_job != nullptr; }
    // Opens `files` as articles, the first on top of the list; with `speak`, the last one opened
    // is to be read. A beep while another opening runs.
    void Open(const QStringList &files, bool unicodePdf, bool speak = false);
    // Files named on the command line or by a client: opened after any opening still going; with
    // `speak`, the last one opened is to be read.
    void OpenArgumentFiles(const QStringList &files, bool speak);
    // A job for a caller's own handling (not started; freed when it finishes), with the
    // "Working ..." window when asked. Busy() until it ends.
    articlefiles::OpenFilesJob *Begin(articlefiles::OpenFilesJob::Params params, bool withWorkingWindow);
    // The article of an opened file (its error shown instead), with the voice it names.
    TMemoEntry *TakeArticle(const articlefiles::OpenedFile &file);
    // The article of an opened file: its text, or a reference to a file too large to show
    // (after the notice about it, unless the user turned that off).
    TMemoEntry *AddOpened(const articlefiles::OpenedFile &file, const QString &title, int titleLength, const QString &voice);

Q_SIGNALS:
    // An opening of Open() ended: the last article it made (nullptr when none or when stopped),
    // whether the user stopped it, and whether it was asked to be read.
    void openingEnded(TMemoEntry *last, bool cancelled, bool speak);

private:
    void showExternalFileNotice(const QString &path);
    TPreferences &m_prefs;
    OpeningHost &m_host;
    QWidget *m_window;
    QPointer<articlefiles::OpenFilesJob> m_job;
    TWorkingForm *m_working = nullptr;
    bool m_speakAfterOpen = false; // the next opened article is read whatever the settings
    QList<QPair<QStringList, bool>> m_queued; // files waiting for an opening to end
};
