#pragma once
// The unattended directory scan: which files of the watched folder are ready to be read and
// in which order, and whether a file that was read may be deleted. No widgets.

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class DirectoryScan {
public:
    // `mask`: wildcards separated by ";" ("*.txt;*.pdf"); empty means every file. `byName`:
    // ordinal by name, else by time stamp (oldest first, then by name).
    DirectoryScan(QString folder, QString mask, bool byName);

    // The files ready now: regular files (no links, no names starting with "."), matching the
    // mask, that did not fail earlier and look as they did at the previous call (a file still
    // being written waits for the next one). Each call is one tick.
    QStringList Ready();
    // What the file was when it was taken for reading.
    void NoteTaken(const QString &path);
    // The file could not be read or spoken: it stays in the folder and is not taken again in
    // this session.
    void MarkFailed(const QString &path);
    // Deletes a file that was read, when it is still the regular file that was taken (same
    // size and time stamp, not replaced by a link); empty on success, else why not.
    QString RemoveTaken(const QString &path);

private:
    struct Seen {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Seen &o) const { return size == o.size && modified == o.modified; }
    };
    static Seen seen(const QString &path);

    QString m_folder;
    QStringList m_masks;
    bool m_byName;
    QHash<QString, Seen> m_previous, m_taken;
    QSet<QString> m_failed;
};
