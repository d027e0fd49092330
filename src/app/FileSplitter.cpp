#include "app/FileSplitter.h"

#include "app/ArticleFiles.h"
#include "documents/DocParser.h"
#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"
#include "platform/os/WorkFiles.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace filesplitter {

namespace {

// A size split copies and searches in blocks of this many bytes; the search by strings reads
// larger ones (the results do not depend on it).
constexpr qint64 kBlock = 1024;
constexpr qint64 kSearchBlock = 64 * 1024;

struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The input after its byte order mark, in units of one byte or (UTF-16) two, little-endian.
class Input {
public:
    explicit Input(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw Stop(QCoreApplication::translate("filesplitter", "Input File %1 cannot be read: %2")
                           .arg(path, m_file.errorString())
                           .toStdString());
        m_size = m_file.size();
        const QByteArray head = m_file.peek(3);
        if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
            m_unit = 2;
            m_bigEndian = head.startsWith("\xFE\xFF");
            m_file.skip(2);
        } else if (head.startsWith("\xEF\xBB\xBF")) {
            m_file.skip(3);
            m_utf8 = true;
        }
    }
    qint64 Unit() const { return m_unit; }
    qint64 Size() const { return m_size; }
    qint64 Position() const { return m_file.pos(); }
    bool AtEnd() const { return m_file.atEnd(); }
    // Up to `max` bytes (whole units).
    QByteArray Read(qint64 max)
    {
        QByteArray b = m_file.read(max - max % m_unit);
        if (m_bigEndian)
            for (qsizetype i = 0; i + 1 < b.size(); i += 2)
                std::swap(b[i], b[i + 1]);
        return b;
    }
    // The text of `s` as the input writes it: UTF-16, UTF-8, or Windows-1252 for 8-bit text
    // that is not UTF-8 (decided once, from the whole input, when a string needs it).
    QByteArray Encode(const QString &s)
    {
        if (m_unit == 2)
            return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        const bool ascii = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            return s.toLatin1();
        if (!m_utf8)
            m_utf8 = isUtf8();
        return *m_utf8 ? s.toUtf8() : os::projectTo8Bit(s);
    }
    // The unit at byte `i` of `b`.
    char16_t UnitAt(const QByteArray &b, qsizetype i) const
    {
        return m_unit == 1 ? char16_t(uchar(b[i])) : char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8));
    }

private:
    // One pass over the rest of the input, which is read again from where it was.
    bool isUtf8()
    {
        const qint64 at = m_file.pos();
        os::Utf8Decoder probe;
        for (QByteArray piece; !(piece = m_file.read(kSearchBlock)).isEmpty();)
            probe(piece);
        probe.finish();
        m_file.seek(at);
        return probe.Utf8Like();
    }

    QFile m_file;
    qint64 m_size = 0;
    qint64 m_unit = 1;
    bool m_bigEndian = false;
    std::optional<bool> m_utf8; // 8-bit input: UTF-8 or not, once known
};

// A piece written under a work name and renamed to its own once complete: a stop in the
// middle leaves no piece that looks finished (and no flush to disk per piece: a lost piece is
// written again by the next split). The work file is in the journal of work files, so a run
// stopped by a signal, or killed, leaves none behind (the next start removes it).
class PieceFile {
public:
    explicit PieceFile(QString path) : m_path(std::move(path)) {}
    ~PieceFile()
    {
        if (m_file.isOpen()) {
            m_file.close();
            m_file.remove();
        }
    }
    // Unbuffered, and a short write tried again for the rest: the try that writes nothing
    // leaves the system's reason (a full disk) where a short write leaves none.
    bool open()
    {
        const QFileInfo target(m_path);
        const QString work = os::createWorkFile(target.absolutePath() + u'/', u'.' + target.fileName(), QStringLiteral(".part"), &m_error);
        if (work.isEmpty())
            return false;
        m_file.setFileName(work);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return true;
        m_error = m_file.errorString();
        QFile::remove(work);
        return false;
    }
    qint64 write(const QByteArray &b)
    {
        qint64 done = 0;
        while (done < b.size()) {
            const qint64 n = m_file.write(b.constData() + done, b.size() - done);
            if (n <= 0)
                return -1;
            done += n;
        }
        return done;
    }
    bool commit()
    {
        m_file.close();
        os::setUserFileMode(m_file.fileName()); // a piece is the user's file, not a private work file
        if (m_file.error() != QFileDevice::NoError)
            m_error = m_file.errorString();
        else if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_error.isEmpty())
            return true;
        m_file.remove(); // which forgets the file's own error: kept above
        return false;
    }
    QString fileName() const { return m_path; }
    QString errorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }

private:
    QString m_path;
    QFile m_file;
    QString m_error;
};

// The pieces being written: each one complete on disk only once it is closed.
class Pieces {
public:
    Pieces(const Options &o, bool preview, bool utf16) : m_o(o), m_preview(preview), m_utf16(utf16), m_number(o.firstNumber) {}
    void Open()
    {
        ++m_result.pieces;
        const QString path = QDir(m_o.outputFolder).filePath(PieceName(m_o, m_number++));
        if (m_preview)
            return;
        m_file.emplace(path);
        if (!m_file->open())
            throw Stop(QCoreApplication::translate("filesplitter", "The piece %1 cannot be written: %2")
                           .arg(path, m_file->errorString())
                           .toStdString());
        if (m_utf16)
            Write(QByteArray("\xFF\xFE", 2));
    }
    void Write(const QByteArray &bytes)
    {
        if (m_file && m_file->write(bytes) != bytes.size())
            throw Stop(QCoreApplication::translate("filesplitter", "The piece %1 cannot be written: %2")
                           .arg(m_file->fileName(), m_file->errorString())
                           .toStdString());
    }
    void Close()
    {
        if (!m_file)
            return;
        if (!m_file->commit())
            throw Stop(QCoreApplication::translate("filesplitter", "The piece %1 cannot be written: %2")
                           .arg(m_file->fileName(), m_file->errorString())
                           .toStdString());
        m_result.files << m_file->fileName();
        m_file.reset();
    }
    Result &Outcome() { return m_result; }

private:
    const Options &m_o;
    bool m_preview, m_utf16;
    int m_number;
    std::optional<PieceFile> m_file; // discarded unless committed
    Result m_result;
};

bool blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The earliest of `delimiters` in `b` at a whole unit; -1 when none. `which` gets its index
// (the first in list order on a tie).
qsizetype earliest(const QByteArray &b, const std::vector<QByteArray> &delimiters, qsizetype from, qint64 unit, int *which)
{
    qsizetype best = -1;
    for (int k = 0; k < int(delimiters.size()); ++k) {
        qsizetype at = b.indexOf(delimiters[k], from);
        while (at >= 0 && at % unit != 0)
            at = b.indexOf(delimiters[k], at + 1);
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            *which = k;
        }
    }
    return best;
}

class Splitter {
public:
    Splitter(const Options &o, bool preview, const std::function<bool()> &cancelled,
             const std::function<void(qint64, qint64)> &progress)
        : m_in(o.input), m_pieces(o, preview, m_in.Unit() == 2), m_o(o), m_cancelled(cancelled), m_progress(progress)
    {
    }
    Result Run()
    {
        if (m_o.method == 0)
            bySize();
        else
            byStrings();
        m_pieces.Close();
        return m_pieces.Outcome();
    }
    Result Finished() { return m_pieces.Outcome(); }

private:
    QByteArray read(qint64 max)
    {
        if (m_cancelled && m_cancelled())
            throw Stop("cancelled");
        QByteArray b = m_in.Read(max);
        if (m_progress)
            m_progress(m_in.Position(), m_in.Size());
        return b;
    }
    bool endsSentence(const QByteArray &chunk) const
    {
        if (chunk.isEmpty())
            return false;
        const char16_t c = m_in.UnitAt(chunk, chunk.size() - m_in.Unit());
        return c == u'.' || c == u'!' || c == u'?';
    }
    // Step 2 of a piece: copy up to the target (the UTF-16 mark counts); the last chunk copied.
    QByteArray fillToTarget(QByteArray &carry)
    {
        const qint64 u = m_in.Unit();
        qint64 size = u == 2 ? 2 : 0;
        QByteArray last;
        while (size < m_o.targetBytes) {
            const qint64 room = std::min<qint64>(kBlock, m_o.targetBytes - size);
            QByteArray chunk;
            if (!carry.isEmpty()) {
                const qint64 take = std::min<qint64>(carry.size(), room - room % u);
                if (take <= 0)
                    break;
                chunk = carry.left(take);
                carry.remove(0, take);
            } else {
                if (m_in.AtEnd() || room < u)
                    break;
                chunk = read(room);
                if (chunk.isEmpty())
                    break;
            }
            m_pieces.Write(chunk);
            size += chunk.size();
            last = chunk;
        }
        return last;
    }
    // Step 4: on to the end of the first sentence found in a following block; the rest of that
    // block, without the blanks after the full stop, starts the next piece.
    void runToSentenceEnd(QByteArray &carry)
    {
        const qint64 u = m_in.Unit();
        // A paragraph's end with either kind of line end.
        const std::vector<QByteArray> delimiters{m_in.Encode(QStringLiteral(". ")), m_in.Encode(QStringLiteral(".\r\n\r")),
                                                 m_in.Encode(QStringLiteral(".\n\n"))};
        for (;;) {
            const bool fromInput = carry.isEmpty();
            QByteArray block = fromInput ? read(kBlock) : std::exchange(carry, QByteArray());
            if (block.isEmpty())
                return;
            if (fromInput && block.size() < kBlock) { // the end of the input
                m_pieces.Write(block);
                return;
            }
            int which = 0;
            const qsizetype at = earliest(block, delimiters, 0, u, &which);
            if (at < 0) {
                m_pieces.Write(block);
                continue;
            }
            m_pieces.Write(block.left(at + u));
            qsizetype next = at + 2 * u;
            while (next < block.size() && blank(m_in.UnitAt(block, next)))
                next += u;
            carry = block.mid(next);
            return;
        }
    }
    void bySize()
    {
        QByteArray carry;
        while (!carry.isEmpty() || !m_in.AtEnd()) {
            m_pieces.Open();
            if (!endsSentence(fillToTarget(carry)))
                runToSentenceEnd(carry);
            m_pieces.Close();
        }
    }
    void byStrings()
    {
        const qint64 u = m_in.Unit();
        std::vector<QByteArray> markers;
        qsizetype longest = 0;
        for (const QString &m : m_o.markers) {
            markers.push_back(m_in.Encode(m));
            longest = std::max(longest, markers.back().size());
        }
        m_pieces.Open();
        QByteArray window;
        qsizetype from = u; // a string at the very start does not make an empty first piece
        for (;;) {
            window += read(kSearchBlock);
            const bool end = m_in.AtEnd();
            qsizetype written = 0;
            int which = 0;
            for (qsizetype at; (at = earliest(window, markers, from, u, &which)) >= 0;) {
                m_pieces.Write(window.mid(written, at - written));
                m_pieces.Close();
                m_pieces.Open();
                written = at;
                from = at + markers[which].size();
            }
            if (end) {
                m_pieces.Write(window.mid(written));
                return;
            }
            // A string cut by the block's end is found with the next block.
            const qsizetype keep = std::max(written, window.size() - (longest - u));
            m_pieces.Write(window.mid(written, keep - written));
            window = window.mid(keep);
            from = std::max<qsizetype>(0, from - keep);
        }
    }

    Input m_in;
    Pieces m_pieces;
    const Options &m_o;
    const std::function<bool()> &m_cancelled;
    const std::function<void(qint64, qint64)> &m_progress;
};

} // namespace

QString PieceName(const Options &o, int number)
{
    const QString n = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
    return (o.naming == 1 ? n + u'_' + o.baseName : o.baseName + u'_' + n) + QStringLiteral(".txt");
}

QStringList Markers(const QString &commaList)
{
    QStringList out;
    for (const QString &m : commaList.split(u','))
        if (!m.trimmed().isEmpty())
            out << m.trimmed();
    return out;
}

QString MarkersProblem(const QStringList &markers)
{
    if (markers.isEmpty())
        return QCoreApplication::translate("filesplitter", "Enter one or more strings to split input file by.");
    for (const QString &m : markers)
        if (m.size() > kMaxMarkerLength)
            return QCoreApplication::translate("filesplitter",
                                               "A string to split by must be shorter than %1 characters")
                .arg(kMaxMarkerLength + 1);
    return {};
}

QString BaseNameProblem(const QString &baseName)
{
    for (const QChar c : baseName.trimmed()) {
        if (c.unicode() < 32)
            return QCoreApplication::translate("filesplitter",
                                               "Base Output Filename contains invalid control characters");
        if (QStringLiteral("/\\?*:\"<>|.").contains(c))
            return QCoreApplication::translate(
                "filesplitter",
                "Base Output Filename contains one or more invalid characters.\n\rThe Filename cannot contain any "
                "of the following characters: /\\?*:\"<>|.");
    }
    return {};
}

QString TargetProblem(const Options &o, const QString &input)
{
    const QFileInfo in(input), folder(o.outputFolder);
    if (!folder.isWritable())
        return QCoreApplication::translate("filesplitter", "Output Directory %1 cannot be written").arg(o.outputFolder);

    if (in.canonicalPath() != folder.canonicalFilePath())
        return {};
    // The input's own name among the pieces': "<base>_<number>.txt" or "<number>_<base>.txt".
    const QString pattern = o.naming == 1 ? QStringLiteral("^(\\d{3,})_%1\\.txt$") : QStringLiteral("^%1_(\\d{3,})\\.txt$");
    const QRegularExpressionMatch m = QRegularExpression(pattern.arg(QRegularExpression::escape(o.baseName))).match(in.fileName());
    bool ok = false;
    const int number = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
    if (ok && number >= o.firstNumber && PieceName(o, number) == in.fileName())
        return QCoreApplication::translate(
                   "filesplitter",
                   "The input file %1 would be overwritten by a piece of the same name: choose another base name, "
                   "starting number or output folder")
            .arg(in.fileName());
    return {};
}

qint64 EstimatePieces(qint64 inputBytes, qint64 targetBytes) { return targetBytes > 0 ? inputBytes / targetBytes : 0; }

Result Split(const Options &o, bool preview, const std::function<bool()> &cancelled,
             const std::function<void(qint64, qint64)> &progress)
{
    std::optional<Splitter> s;
    try {
        s.emplace(o, preview, cancelled, progress);
        return s->Run();
    } catch (const Stop &e) {
        // The pieces finished before the stop stay; the one being written is discarded.
        Result r = s ? s->Finished() : Result{};
        r.cancelled = cancelled && cancelled();
        r.error = r.cancelled ? QString() : QString::fromUtf8(e.what());
        if (!r.error.isEmpty())
            UtilsClass::LogMessageW(QStringLiteral("Split Utility: ") + r.error);
        return r;
    }
}

SplitJob::SplitJob(Params params, QObject *parent) : QObject(parent), m_params(std::move(params)) {}

SplitJob::~SplitJob() { m_cancelled->store(true); }

void SplitJob::Start()
{
    QPointer<SplitJob> self(this);
    const Params p = m_params;
    const auto cancelled = m_cancelled;
    QThreadPool::globalInstance()->start([self, p, cancelled] {
        auto post = [self](auto f) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, f] {
                if (self)
                    f(self.data());
            });
        };
        Options o = p.options;
        o.input = p.textFile;
        bool converted = false;
        if (o.input.isEmpty()) {
            try {
                if (TDocParser::IsDocument(p.source))
                    post([](SplitJob *j) { Q_EMIT j->converting(); });
                o.input = articlefiles::DocumentToTextFile(p.source, p.convertFolder, p.unicodePdf,
                                                           [cancelled] { return cancelled->load(); }, &converted);
            } catch (const std::exception &e) {
                const QString message = QString::fromUtf8(e.what());
                UtilsClass::LogMessageW(QStringLiteral("SetInputTextFileName Exception: ") + message);
                post([message](SplitJob *j) { Q_EMIT j->failed(message); });
                return;
            }
        }
        int shown = -1;
        const qint64 inputBytes = QFileInfo(o.input).size();
        Result r = p.preview && o.method == 0
                       ? Result{}
                       : Split(o, p.preview, [cancelled] { return cancelled->load(); }, [&](qint64 done, qint64 total) {
                             const int percent = total > 0 ? int(done * 100 / total) : 0;
                             if (percent != shown) {
                                 shown = percent;
                                 post([percent](SplitJob *j) { Q_EMIT j->progress(percent); });
                             }
                         });
        // A conversion the caller keeps is reused by its next run (a preview, then the split).
        const QString kept = converted && p.keepConversion ? o.input : QString();
        if (converted && kept.isEmpty())
            QFile::remove(o.input);
        if (!r.error.isEmpty())
            post([r, kept](SplitJob *j) {
                Q_EMIT j->conversionKept(kept);
                Q_EMIT j->failed(r.error);
            });
        else
            post([r, inputBytes, kept](SplitJob *j) {
                Q_EMIT j->conversionKept(kept);
                Q_EMIT j->finished(r, inputBytes);
            });
    });
}

} // namespace filesplitter
