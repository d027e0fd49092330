#pragma once
// The stored article list: the current format (UTF-16LE, CR LF lines, a
// header line and per article a start line, a property line, the text by
// length and an end line) and the older 8-bit format, which is still read.

#include <QList>
#include <QString>

namespace ArticleListFile {

extern const QString kHeaderLine;  // "<version>1</version>"
extern const QString kStartLine;   // "||||||Lectavox MP3 Start of Article||||||"
extern const QString kEndLine;     // "||||||Lectavox MP3 End of Article||||||"

struct StoredArticle {
    QString title;
    QString voice;
    int lineCount = 0; // below 0: counted from the text when it is written
    QString text; // lines end in LF, as in the editor
};

struct ReadResult {
    QList<StoredArticle> articles; // every article read before an error
    QString error;                 // empty when the whole file was read
    bool currentFormat = false;
    bool empty = false;            // missing file or fewer than 18 bytes: nothing to import
};

// The file's bytes in the current format. "|", CR and LF in titles and
// voice names become spaces so that the property line stays one line.
QByteArray Serialize(const QList<StoredArticle> &articles);
// Writes the list atomically: the old file stays whole until the new one is
// complete. False with `error` set when it could not be written.
bool Write(const QString &path, const QList<StoredArticle> &articles, QString *error);

ReadResult Parse(const QByteArray &bytes);
ReadResult Read(const QString &path);

// Moves an unreadable list file aside (a timestamped name beside it) so the
// next export cannot overwrite it. Returns the new name, or an empty string.
QString KeepAside(const QString &path);

// Where a list goes when its own folder cannot take it at the end of a session (a full disk):
// "kept-NAME" in the user's temporary folder, then in /var/tmp (which outlives a restart),
// each only where the user's private folder there can be had. The next start brings back the
// newest of them that is newer than the list.
// `make`: the folders are made for a list to be written there; a look for a kept list makes none.
QStringList KeptPlaces(const QString &listPath, bool make = true);
QString NewestKept(const QString &listPath); // empty when none is newer than the list

// Which version of a file is on disk: a rewrite through the atomic writer changes it. All -1
// when the file does not exist.
struct FileIdentity {
    qint64 size = -1, inode = -1, modifiedNs = -1;
    bool operator==(const FileIdentity &) const = default;
};
FileIdentity IdentityOf(const QString &path);

// The recovery journal beside a list file: the articles changed since the list was written,
// by their position in it, with the identity of the list they apply to. Our own format: a
// line with a mark and the SHA-256 of the rest, then JSON.
struct JournalEntry {
    int index = 0;
    StoredArticle article;
};
struct JournalRead {
    bool present = false;
    QString error; // damaged: nothing of it is to be used
    FileIdentity base;
    QList<JournalEntry> entries;
};
QString JournalPath(const QString &listPath);
QByteArray SerializeJournal(const FileIdentity &base, const QList<JournalEntry> &entries);
JournalRead ParseJournal(const QByteArray &bytes);
JournalRead ReadJournal(const QString &path);

// The path of an external-file article ("~~FILE~~" then an absolute path to
// a regular file, cut at the first line break), else an empty string.
QString ExternalFilePath(const QString &text);

} // namespace ArticleListFile
