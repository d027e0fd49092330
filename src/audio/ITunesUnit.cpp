#include "audio/ITunesUnit.h"

#include "settings/PreferenceUnit.h"
#include "util/CommonConstants.h"
#include "util/UtilsClass.h"
#include "platform/id3/Id3v1.h"
#include "platform/playlist/M3uPlaylists.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <taglib/fileref.h>
#include <taglib/tag.h>

bool TITunes::IsITunesInstalled()
{
    if (playlist::Available())
        return true;
    UtilsClass::LogMessageW(QStringLiteral("Detected ITunes Not Installed: cannot make ") + playlist::Folder());
    return false;
}

QString TITunes::GetUserPlaylistInteface(const QString &name)
{
    try {
        QString why;
        if (!playlist::ValidName(name, &why))
            throw EQuillonException(why);
        return playlist::Exists(name) ? name : QString();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TITunes GetUserPlaylistInteface Exception: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

bool TITunes::PlayListIsWriteable(const QString &name)
{
    try {
        return playlist::Writable(name);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TITunes PlayListIsWriteable Exception: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

QString TITunes::CreateUserPlaylist(const QString &name)
{
    QString error;
    if (!playlist::Create(name, &error)) {
        UtilsClass::LogMessageW(QStringLiteral("TITunes CreateUserPlaylist Exception: ") + error);
        throw EQuillonException(error);
    }
    return name;
}

void TITunes::AddFileToPlaylist(const QString &audioFile, const QString &playlistName, const QString &sourceName)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered ITunes AddFileToPlayList: PlayList:") + playlistName +
                            QStringLiteral(" AudioFile: ") + audioFile);
    try {
        QString name = playlistName;
        QString p = GetUserPlaylistInteface(name);
        if (!p.isEmpty() && !PlayListIsWriteable(p)) {
            UtilsClass::LogMessageW(QStringLiteral("Detected Playlist ") + name + QStringLiteral(" is not writeable"));
            if (!sourceName.trimmed().isEmpty()) {
                name = sourceName.trimmed() + u' ' + name;
                p = GetUserPlaylistInteface(name);
            }
        }
        if (p.isEmpty()) {
            UtilsClass::LogMessageW(QStringLiteral("Creating playlist ") + name);
            p = CreateUserPlaylist(name);
        }
        if (!PlayListIsWriteable(p))
            throw EQuillonException(QStringLiteral("Playlist ") + p + QStringLiteral(" is not writeable"));
        UtilsClass::LogMessageW(QStringLiteral("Adding file ") + audioFile + QStringLiteral(" to playlist ") + name);
        QString error;
        if (!playlist::Add(p, audioFile, &error))
            throw EQuillonException(error);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TITunes AddFileToPlaylist Exception: ") + QString::fromUtf8(e.what()));
    }
}

namespace Mp3Tags {

QString DefaultComment()
{
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("Spoken by Lectavox") + (version.isEmpty() ? QString() : u' ' + version);
}

namespace {
// Ogg (Opus, Vorbis), FLAC and MP4 files keep their tags in their own containers: the same
// fields, through TagLib.
bool writeContainerTag(const QString &path, const id3::Tag &t, QString *error)
{
    TagLib::FileRef file(QFile::encodeName(path).constData(), false);
    if (file.isNull() || !file.tag()) {
        *error = QStringLiteral("%1 cannot take a tag").arg(path);
        return false;
    }
    TagLib::Tag *tag = file.tag();
    tag->setTitle(TagLib::String(t.title.toStdString(), TagLib::String::UTF8));
    tag->setArtist(TagLib::String(t.artist.toStdString(), TagLib::String::UTF8));
    tag->setAlbum(TagLib::String(t.album.toStdString(), TagLib::String::UTF8));
    tag->setComment(TagLib::String(t.comment.toStdString(), TagLib::String::UTF8));
    tag->setYear(t.year.toUInt());
    tag->setGenre("Speech");
    if (!file.save()) {
        *error = QStringLiteral("The tag of %1 could not be written").arg(path);
        return false;
    }
    return true;
}

QString created()
{
    return QStringLiteral("Created: ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}
} // namespace

bool WriteEncoderTag(const QString &mp3Path, const QString &voiceName, QString *error)
{
    id3::Tag t;
    t.title = QFileInfo(mp3Path).completeBaseName(); // the name, as players show a title: no extension
    t.artist = QStringLiteral("Lectavox: ") + voiceName;
    t.album = created();
    t.year = QString::number(QDate::currentDate().year());
    t.comment = DefaultComment();
    return id3::Write(mp3Path, t, error);
}

id3::Tag SpeakToFileTag(const QString &path, const QString &voiceName)
{
    const TPreferences *p = TPreferences::Instance();
    auto sw = [p](QString TResellerSwitches::*field) { return p ? (p->Switches.*field) : QString(); };
    auto pick = [](const QString &value, const QString &fallback) { return value.isEmpty() ? fallback : value; };
    id3::Tag t;
    t.title = pick(sw(&TResellerSwitches::ID3Title), QFileInfo(path).completeBaseName());
    t.artist = pick(sw(&TResellerSwitches::ID3Artist), QStringLiteral("Lectavox: ") + voiceName);
    t.album = pick(sw(&TResellerSwitches::ID3Album), created());
    t.year = pick(sw(&TResellerSwitches::ID3Year), QString::number(QDate::currentDate().year()));
    t.comment = pick(sw(&TResellerSwitches::ID3Comment), DefaultComment());
    t.genre = 101;
    return t;
}

bool WriteTag(const QString &path, const id3::Tag &t, QString *error)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("mp3"))
        return id3::Write(path, t, error);
    return writeContainerTag(path, t, error);
}

bool WriteSpeakToFileTag(const QString &path, const QString &voiceName, QString *error)
{
    return WriteTag(path, SpeakToFileTag(path, voiceName), error);
}

} // namespace Mp3Tags
