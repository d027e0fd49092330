#pragma once
// Writes the stored article list and its recovery journal off the GUI thread, one write at a
// time and in order: a full list replaces the journal, and a newer full list waiting to be
// written replaces an older one (and any journal queued before it).

#include "articles/ArticleListFile.h"

#include <QMutex>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <optional>

class ListSaver : public QObject {
    Q_OBJECT
public:
    explicit ListSaver(const QString &listPath, QObject *parent = nullptr);
    ~ListSaver() override;

    const QString &ListPath() const { return m_listPath; }
    // The whole list, written atomically; the journal is removed once it is on disk.
    void SaveFull(QList<ArticleListFile::StoredArticle> snapshot);
    // Changed articles by their position in the list as last written in full; skipped while
    // the list on disk is not that list (its last full write failed).
    void SaveJournal(QList<ArticleListFile::JournalEntry> entries);
    // A write is queued or running.
    bool Busy() const { return m_busy.load(); }
    // Returns once every queued write is done.
    void WaitForIdle();
    // The list on disk is the one held in memory (after reading it, or writing it here or
    // elsewhere); journals apply to it.
    void ListIsOnDisk();
    int FullWrites() const { return m_fullWrites.load(); }

Q_SIGNALS:
    // A full write ended: an empty error when it succeeded.
    void FullWritten(const QString &error);
    // A journal could not be written: what it held is safe only in memory.
    void JournalFailed(const QString &error);

private:
    void run();

    const QString m_listPath;
    QThreadPool m_pool;
    QMutex m_mutex; // guards what follows
    std::optional<QList<ArticleListFile::StoredArticle>> m_full;
    std::optional<QList<ArticleListFile::JournalEntry>> m_journal;
    bool m_running = false;
    ArticleListFile::FileIdentity m_base;
    bool m_listOnDisk = false;
    std::atomic<bool> m_busy{false};
    std::atomic<int> m_fullWrites{0};
};
