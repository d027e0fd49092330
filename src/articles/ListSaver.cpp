#include "articles/ListSaver.h"

#include "util/UtilsClass.h"

#include <QFile>
#include <QPointer>

#include "platform/os/OsServices.h"

ListSaver::ListSaver(const QString &listPath, QObject *parent) : QObject(parent), m_listPath(listPath)
{
    m_pool.setMaxThreadCount(1);
}

ListSaver::~ListSaver() { WaitForIdle(); }

void ListSaver::SaveFull(QList<ArticleListFile::StoredArticle> snapshot)
{
    QMutexLocker lock(&m_mutex);
    // Whatever was queued is part of this list.
    m_busy.store(true);
    m_journal.reset();
    m_full = std::move(snapshot);
    if (!m_running) {
        m_running = true;
        m_pool.start([this] { run(); });
    }
}

void ListSaver::SaveJournal(QList<ArticleListFile::JournalEntry> entries)
{
    QMutexLocker lock(&m_mutex);
    m_busy.store(true);
    m_journal = std::move(entries);
    if (!m_running) {
        m_running = true;
        m_pool.start([this] { run(); });
    }
}

void ListSaver::WaitForIdle() { m_pool.waitForDone(); }

void ListSaver::ListIsOnDisk()
{
    QMutexLocker lock(&m_mutex);
    m_base = ArticleListFile::IdentityOf(m_listPath);
    m_listOnDisk = true;
    QFile::remove(ArticleListFile::JournalPath(m_listPath));
}

void ListSaver::run()
{
    const QString journalPath = ArticleListFile::JournalPath(m_listPath);
    for (;;) {
        std::optional<QList<ArticleListFile::StoredArticle>> full;
        std::optional<QList<ArticleListFile::JournalEntry>> journal;
        ArticleListFile::FileIdentity base;
        bool onDisk = false;
        {
            QMutexLocker lock(&m_mutex);
            if (m_full)
                full.swap(m_full);
            else if (m_journal)
                journal.swap(m_journal);
            else {
                m_running = false;
                m_busy.store(false);
                return;
            }
            base = m_base;
            onDisk = m_listOnDisk;
        }
        if (full) {
            QString error;
            const bool ok = ArticleListFile::Write(m_listPath, *full, &error);
            full.reset(); // the texts are let go here, not on the GUI thread
            {
                QMutexLocker lock(&m_mutex);
                m_listOnDisk = ok;
                if (ok) {
                    m_base = ArticleListFile::IdentityOf(m_listPath);
                    QFile::remove(journalPath);
                }
            }
            ++m_fullWrites;
            QPointer<ListSaver> self(this);
            QMetaObject::invokeMethod(this, [self, error] {
                if (self)
                    Q_EMIT self->FullWritten(error);
            }, Qt::QueuedConnection);
        } else if (onDisk) {
            const QString error = os::writeFileAtomically(journalPath, ArticleListFile::SerializeJournal(base, *journal));
            if (!error.isEmpty()) {
                UtilsClass::LogMessageW(QStringLiteral("Article journal not written: ") + error);
                QPointer<ListSaver> self(this);
                QMetaObject::invokeMethod(this, [self, error] {
                    if (self)
                        Q_EMIT self->JournalFailed(error);
                }, Qt::QueuedConnection);
            }
        }
    }
}
