#include "articles/ArticleListFile.h"

#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"
#include "util/UtilsClass.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>

#include <functional>

#include <sys/mman.h>
#include <sys/stat.h>

namespace ArticleListFile {

const QString kHeaderLine = QStringLiteral("<version>1</version>");
const QString kStartLine = QStringLiteral("||||||Lectavox MP3 Start of Article||||||");
const QString kEndLine = QStringLiteral("||||||Lectavox MP3 End of Article||||||");

namespace {

QString oneLine(QString s)
{
    for (QChar &c : s)
        if (c == u'|' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

void appendUtf16(QByteArray &out, QStringView s)
{
    const qsizetype at = out.size();
    out.resize(at + s.size() * 2);
    char *p = out.data() + at;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        *p++ = char(u & 0xFF);
        *p++ = char(u >> 8);
    }
}

// Splits a property line from the right: the last `numbers` fields are
// numbers, the one before is the voice, the rest (which may hold "|") is the
// title. False when the line has too few fields.
bool splitProperties(const QString &line, int numbers, QString &title, QString &voice, QList<qint64> &values)
{
    QString rest = line;
    values.clear();
    for (int i = 0; i < numbers; ++i) {
        const qsizetype bar = rest.lastIndexOf(u'|');
        if (bar < 0)
            return false;
        bool ok = false;
        const qint64 v = rest.mid(bar + 1).trimmed().toLongLong(&ok);
        values.prepend(ok ? v : -1);
        rest.truncate(bar);
    }
    const qsizetype bar = rest.lastIndexOf(u'|');
    if (bar < 0)
        return false;
    voice = rest.mid(bar + 1);
    title = rest.left(bar);
    return true;
}

QString normaliseBreaks(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Whether the end-of-article line follows at `pos` (after the line break that ends the text).
bool endLineAt(QStringView all, qsizetype pos)
{
    if (all.mid(pos, 1) == u"\r")
        ++pos;
    if (all.mid(pos, 1) == u"\n")
        ++pos;
    return all.mid(pos, kEndLine.size()) == kEndLine;
}

// Reads the current format from UTF-16LE code units, read in place. `consumed` is told how
// many units are done with (a mapped file lets their pages go).
void parseCurrent(QStringView all, ReadResult &r, const std::function<void(qsizetype)> &consumed)
{
    UtilsClass::LogMessage("Entered WideImport");
    const qsizetype units = all.size();
    qsizetype pos = all.indexOf(u'\n');
    pos = pos < 0 ? units : pos + 1;
    auto skipCrLf = [&] {
        if (pos < units && all[pos] == u'\r')
            ++pos;
        if (pos < units && all[pos] == u'\n')
            ++pos;
    };
    // Stop when fewer than 20 bytes remain.
    while ((units - pos) * 2 >= 20) {
        if (all.mid(pos, kStartLine.size()) != kStartLine) {
            r.error = QStringLiteral("Start of article tag not found");
            break;
        }
        pos += kStartLine.size();
        skipCrLf();
        const qsizetype lf = all.indexOf(u'\n', pos);
        QString props = all.mid(pos, (lf < 0 ? units : lf) - pos).toString();
        props.remove(u'\r');
        pos = lf < 0 ? units : lf + 1;
        StoredArticle a;
        QList<qint64> values;
        if (!splitProperties(props, 2, a.title, a.voice, values)) {
            r.error = QStringLiteral("Article properties not readable");
            break;
        }
        // A length that is negative or not a number is damage (the file is kept aside), but
        // the text still ends at its end line and the articles after it are read.
        const bool lengthKnown = values[1] >= 0;
        if (!lengthKnown && r.error.isEmpty())
            r.error = QStringLiteral("Article properties not readable");
        a.lineCount = int(qBound(qint64(0), values[0], qint64(INT_MAX)));
        // A length never reaches past the end of the file: a short read keeps what is there.
        qsizetype length = lengthKnown ? qsizetype(qMin<qint64>(values[1], units - pos)) : units - pos;
        if (!lengthKnown || !endLineAt(all, pos + length)) {
            // The length does not land on the end line: an editor or a sync tool changed the
            // line ends it counted. The text runs to the next end line.
            const qsizetype end = all.indexOf(kEndLine, pos);
            if (end >= 0) {
                length = end - pos;
                if (length >= 2 && all.mid(end - 2, 2) == u"\r\n")
                    length -= 2;
                else if (length >= 1 && (all[end - 1] == u'\n' || all[end - 1] == u'\r'))
                    length -= 1;
            }
        }
        a.text = normaliseBreaks(all.mid(pos, length).toString());
        pos += length;
        r.articles << a;
        if (consumed)
            consumed(pos);
        skipCrLf();
        if (all.mid(pos, kEndLine.size()) != kEndLine) {
            r.error = QStringLiteral("End of article tag not found");
            break;
        }
        pos += kEndLine.size();
        skipCrLf();
    }
    UtilsClass::LogMessage("Exit WideImport");
}

// Reads the older 8-bit format line by line.
void parseOlder(const QByteArray &bytes, ReadResult &r)
{
    UtilsClass::LogMessage("MemoListBox - Import");
    QString all = normaliseBreaks(os::decode8Bit(bytes));
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    const QStringList lines = all.split(u'\n');
    qsizetype i = 0;
    // Blank lines before the first article (an editor may have added them) are not content.
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    while (i < lines.size() && lines[i] == kStartLine) {
        ++i;
        StoredArticle a;
        QList<qint64> values;
        if (i < lines.size() && !splitProperties(lines[i], 1, a.title, a.voice, values)) {
            // A property line without separators: the whole line is the title.
            a.title = lines[i];
            a.voice.clear();
        }
        ++i;
        QStringList text;
        while (i < lines.size() && lines[i] != kEndLine)
            text << lines[i++];
        ++i; // the end line
        while (!text.isEmpty() && text.last().trimmed().isEmpty())
            text.removeLast();
        a.text = text.join(u'\n');
        a.lineCount = int(text.size());
        r.articles << a;
    }
    // Text that holds no article is not a list: it must not be replaced by an empty one.
    if (r.articles.isEmpty() && !all.trimmed().isEmpty())
        r.error = QStringLiteral("No article found");
    UtilsClass::LogMessage("MemoListBox - Import Complete");
}

} // namespace

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void appendArticle(QByteArray &out, const StoredArticle &a)
{
    appendUtf16(out, kStartLine);
    appendUtf16(out, kCrLf);
    // Joined, not formatted: a "%" in a title or a voice name is text.
    const qsizetype lines = a.lineCount >= 0 ? a.lineCount : a.text.count(u'\n') + 1;
    appendUtf16(out, QString(oneLine(a.title) + u'|' + oneLine(a.voice) + u'|' + QString::number(lines) + u'|' +
                             QString::number(a.text.size())));
    appendUtf16(out, kCrLf);
    appendUtf16(out, a.text);
    appendUtf16(out, kCrLf);
    appendUtf16(out, kEndLine);
    appendUtf16(out, kCrLf);
}

} // namespace

QByteArray Serialize(const QList<StoredArticle> &articles)
{
    qsizetype size = 64;
    for (const StoredArticle &a : articles)
        size += (a.text.size() + a.title.size() + a.voice.size() + 128) * 2;
    QByteArray out;
    out.reserve(size);
    appendUtf16(out, kHeaderLine);
    appendUtf16(out, kCrLf);
    for (const StoredArticle &a : articles)
        appendArticle(out, a);
    return out;
}

bool Write(const QString &path, const QList<StoredArticle> &articles, QString *error)
{
    // Every write is checked (a full disk must not leave an empty list), the data reaches the
    // disk before the rename, and the old file stays whole until then. The bytes go out a
    // megabyte at a time, not as one copy of the whole list.
    constexpr qsizetype kPiece = 1 << 20;
    qsizetype next = -1; // the header first
    const QString failure = os::writeFileAtomically(path, [&](QByteArray &piece) {
        piece.clear();
        if (next < 0) {
            appendUtf16(piece, kHeaderLine);
            appendUtf16(piece, kCrLf);
            next = 0;
        }
        while (next < articles.size() && piece.size() < kPiece)
            appendArticle(piece, articles[next++]);
        return !piece.isEmpty();
    });
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

namespace {

ReadResult parseBytes(QByteArrayView marked, const std::function<void(qsizetype)> &consumed)
{
    ReadResult r;
    // A UTF-16LE mark before the header (an editor's save) is not part of the list.
    const QByteArrayView bytes = marked.startsWith(QByteArrayView("\xFF\xFE<\0", 4)) ? marked.sliced(2) : marked;
    if (bytes.size() < 18) {
        r.empty = true;
        return r;
    }
    QString head(9, Qt::Uninitialized);
    for (int i = 0; i < 9; ++i)
        head[i] = QChar(char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
    r.currentFormat = head.trimmed() == QLatin1String("<version>");
    if (!r.currentFormat) {
        parseOlder(bytes.toByteArray(), r);
        return r;
    }
    const qsizetype units = bytes.size() / 2;
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && (quintptr(bytes.data()) & 1) == 0) {
        // The file's code units are read where they are, without a copy of the whole list.
        parseCurrent(QStringView(reinterpret_cast<const char16_t *>(bytes.data()), units), r, consumed);
        return r;
    }
    QString all(units, Qt::Uninitialized);
    const auto *b = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i)
        all[i] = QChar(char16_t(b[2 * i] | (b[2 * i + 1] << 8)));
    parseCurrent(all, r, {});
    return r;
}

} // namespace

ReadResult Parse(const QByteArray &marked) { return parseBytes(marked, {}); }

ReadResult Read(const QString &path)
{
    QFile f(path);
    if (!f.exists()) {
        ReadResult r;
        r.empty = true;
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        ReadResult r;
        r.error = f.errorString();
        return r;
    }
    // A long list is read from a mapping of the file whose pages are let go as the articles
    // are taken out, so that reading it needs little more memory than its articles.
    const qint64 size = f.size();
    uchar *mapped = size >= (1 << 20) ? f.map(0, size) : nullptr;
    if (!mapped)
        return Parse(f.readAll());
    constexpr qsizetype kRelease = 16 << 20;
    qsizetype released = 0;
    const ReadResult r = parseBytes(QByteArrayView(mapped, size), [&](qsizetype units) {
        const qsizetype done = (units * 2 / kRelease) * kRelease;
        if (done > released) {
            ::madvise(mapped + released, size_t(done - released), MADV_DONTNEED);
            released = done;
        }
    });
    f.unmap(mapped);
    return r;
}

QString KeepAside(const QString &path)
{
    const QString aside =
        path + QStringLiteral(".unreadable-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (!QFile::rename(path, aside))
        return QString();
    UtilsClass::LogMessageW(QStringLiteral("Article list ") + path + QStringLiteral(" kept aside as ") + aside);
    return aside;
}

QStringList KeptPlaces(const QString &listPath, bool make)
{
    const QString name = QStringLiteral("kept-") + QFileInfo(listPath).fileName();
    QStringList places;
    if (const QString temp = os::tempFolder(); !temp.isEmpty())
        places << temp + name;
    QString refused;
    if (const QString varTmp = os::privateFolderIn(QStringLiteral("/var/tmp"), &refused, make); !varTmp.isEmpty())
        places << varTmp + name;
    places.removeDuplicates();
    return places;
}

QString NewestKept(const QString &listPath)
{
    const QFileInfo list(listPath);
    QString newest;
    QDateTime newestTime = list.exists() && list.size() > 0 ? list.lastModified() : QDateTime();
    for (const QString &place : KeptPlaces(listPath, false)) {
        const QFileInfo kept(place);
        if (kept.isFile() && kept.size() > 0 && (!newestTime.isValid() || kept.lastModified() > newestTime)) {
            newest = place;
            newestTime = kept.lastModified();
        }
    }
    return newest;
}

FileIdentity IdentityOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

namespace {
const QByteArray kJournalMark = "Lectavox article journal 1 ";
} // namespace

QString JournalPath(const QString &listPath) { return listPath + QStringLiteral(".journal"); }

QByteArray SerializeJournal(const FileIdentity &base, const QList<JournalEntry> &entries)
{
    QJsonArray articles;
    for (const JournalEntry &e : entries)
        articles.append(QJsonObject{{QStringLiteral("index"), e.index},
                                    {QStringLiteral("title"), e.article.title},
                                    {QStringLiteral("voice"), e.article.voice},
                                    {QStringLiteral("text"), e.article.text}});
    // Numbers as text: JSON numbers lose the low digits of a nanosecond time.
    const QJsonObject list{{QStringLiteral("size"), QString::number(base.size)},
                           {QStringLiteral("inode"), QString::number(base.inode)},
                           {QStringLiteral("modified"), QString::number(base.modifiedNs)}};
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("list"), list}, {QStringLiteral("articles"), articles}})
                                .toJson(QJsonDocument::Compact);
    return kJournalMark + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n' + body;
}

JournalRead ParseJournal(const QByteArray &bytes)
{
    JournalRead r;
    r.present = true;
    const qsizetype lf = bytes.indexOf('\n');
    const QByteArray body = lf < 0 ? QByteArray() : bytes.mid(lf + 1);
    if (lf < 0 || !bytes.startsWith(kJournalMark) ||
        bytes.mid(kJournalMark.size(), lf - kJournalMark.size()) != QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()) {
        r.error = QStringLiteral("the journal is incomplete or damaged");
        return r;
    }
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QJsonObject list = root.value(QStringLiteral("list")).toObject();
    r.base = {list.value(QStringLiteral("size")).toString().toLongLong(), list.value(QStringLiteral("inode")).toString().toLongLong(),
              list.value(QStringLiteral("modified")).toString().toLongLong()};
    for (const QJsonValue &v : root.value(QStringLiteral("articles")).toArray()) {
        const QJsonObject o = v.toObject();
        JournalEntry e;
        e.index = o.value(QStringLiteral("index")).toInt(-1);
        e.article = {o.value(QStringLiteral("title")).toString(), o.value(QStringLiteral("voice")).toString(), -1,
                     o.value(QStringLiteral("text")).toString()};
        if (e.index < 0) {
            r.error = QStringLiteral("the journal names no article");
            r.entries.clear();
            return r;
        }
        r.entries << e;
    }
    return r;
}

JournalRead ReadJournal(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        JournalRead r;
        r.present = true;
        r.error = f.errorString();
        return r;
    }
    return ParseJournal(f.readAll());
}

QString ExternalFilePath(const QString &text)
{
    if (!text.startsWith(QLatin1String("~~FILE~~")))
        return QString();
    // A path is short: look at the start of the text only, however long the text.
    QString path = QStringView(text).mid(8, 8192).trimmed().toString();
    const qsizetype br = path.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (br >= 0)
        path.truncate(br);
    path = path.trimmed();
    const QFileInfo fi(path);
    if (!fi.isAbsolute() || !fi.isFile())
        return QString();
    return path;
}

} // namespace ArticleListFile
