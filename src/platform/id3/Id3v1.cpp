#include "platform/id3/Id3v1.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace id3 {

namespace {

// Latin-1 text; other characters become "?".
TagLib::String latin1(const QString &s, int width)
{
    QByteArray out;
    for (QChar c : s.left(width))
        out += c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?';
    return TagLib::String(out.constData(), TagLib::String::Latin1);
}

} // namespace

bool Write(const QString &path, const Tag &tag, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    {
        TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
        if (!f.isValid()) {
            if (error)
                *error = QStringLiteral("%1 is not an MP3 file").arg(path);
            return false;
        }
        const bool hadTag = f.hasID3v1Tag();
        TagLib::ID3v1::Tag *t = f.ID3v1Tag(true);
        t->setTitle(latin1(tag.title, 30));
        t->setArtist(latin1(tag.artist, 30));
        t->setAlbum(latin1(tag.album, 30));
        t->setComment(latin1(tag.comment, 28));
        if (tag.genre >= 0)
            t->setGenreNumber(static_cast<unsigned int>(tag.genre));
        else if (!hadTag)
            t->setGenreNumber(255);
        // Only the version 1 block: every other byte of the file stays.
        if (!f.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate)) {
            if (error)
                *error = QStringLiteral("Cannot write the tag of %1").arg(path);
            return false;
        }
    }
    // The year is four digits or four blanks (the library would write zero bytes for anything
    // that is not a number).
    const QString cut = tag.year.left(4);
    bool digits = cut.size() == 4;
    for (const QChar c : cut)
        digits = digits && c >= u'0' && c <= u'9';
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() - 128 + 93) ||
        file.write(digits ? cut.toLatin1() : QByteArray(4, ' ')) != 4) {
        if (error)
            *error = QStringLiteral("Cannot write the tag of %1").arg(path);
        return false;
    }
    return true;
}

} // namespace id3
