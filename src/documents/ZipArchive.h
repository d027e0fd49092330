#pragma once
// Members of a zip archive (.docx, .odt, .epub) read into memory with a cap on the
// unpacked bytes, so that a small archive cannot unpack into gigabytes.

#include <QByteArray>
#include <QString>

struct zip;

class ZipArchive {
public:
    // Opens `path`; raises EDocumentError naming the file when it is no readable zip
    // (truncated, damaged, not a zip at all).
    explicit ZipArchive(const QString &path);
    // An archive held in memory (`bytes` must outlive it); `name` is used in messages.
    ZipArchive(const QByteArray &bytes, const QString &name);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool Contains(const QString &member) const;
    // The member's bytes. Every read takes from `budget`; a member that unpacks beyond
    // what is left raises EDocumentError (as does a missing, encrypted or damaged member).
    QByteArray Read(const QString &member, qint64 &budget) const;

private:
    long long locate(const QString &member) const;
    [[noreturn]] void unreadable(const QString &why) const;
    zip *m_zip = nullptr;
    QString m_path;
};
