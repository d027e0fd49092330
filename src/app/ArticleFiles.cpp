#include "app/ArticleFiles.h"

#include "app/RenderedAudio.h"
#include "documents/DocParser.h"
#include "platform/os/OsServices.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>

namespace articlefiles {

namespace {

struct Kept {
    qint64 size;
    QDateTime modified;
    QString text;
};

QMutex &keptLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, Kept> &kept()
{
    static QHash<QString, Kept> conversions;
    return conversions;
}

void keep(const QString &document, const QString &text)
{
    const QFileInfo info(document);
    QMutexLocker locker(&keptLock());
    const auto old = kept().constFind(info.absoluteFilePath());
    if (old != kept().constEnd() && old->text != text)
        QFile::remove(old->text);
    kept().insert(info.absoluteFilePath(), {info.size(), info.lastModified(), text});
}

} // namespace

QString DocumentToTextFile(const QString &source, const QString &folder, int unicodePdf,
                           const std::function<bool()> &cancelled, bool *converted)
{
    *converted = false;
    TDocParser::CheckInput(source);
    // The reader is made first: an unsupported extension is refused before anything else.
    std::unique_ptr<TDocParser> parser = TDocParser::CreateDocParser(source);
    if (TFileUtils::HoldsNoText(source))
        throw EEmptyFileException(QCoreApplication::translate("articlefiles", "the file is empty"));
    if (!parser)
        return source;
    parser->FileName = source;
    parser->UnicodePdf = unicodePdf;
    parser->Cancelled = cancelled;
    const QString text = RenderedAudio::WorkFile(QFileInfo(source).completeBaseName().left(40), QStringLiteral(".txt"), folder);
    try {
        parser->SaveAsText(text);
        if (QFileInfo(text).size() == 0)
            throw EEmptyFileException(QCoreApplication::translate("articlefiles", "the document holds no text"));
    } catch (...) {
        QFile::remove(text);
        throw;
    }
    *converted = true;
    return text;
}

bool SpokenFromFile(qint64 bytes, qint64 maxArticleSize)
{
    return bytes > kEditorBudget || (maxArticleSize >= 1 && bytes >= maxArticleSize);
}

QString VoiceTag(const QByteArray &head)
{
    const QString text = head.startsWith("\xFF\xFE") ? QStringDecoder(QStringDecoder::Utf16LE).decode(head.mid(2))
                                                     : QString::fromUtf8(head);
    const qsizetype open = text.indexOf(QLatin1String("<Voice>"));
    if (open < 0)
        return QString();
    const qsizetype start = open + 7;
    const qsizetype close = text.indexOf(QLatin1String("</Voice>"), start);
    return close < 0 ? QString() : text.mid(start, close - start).trimmed();
}

QString TitleOf(const QString &path) { return QFileInfo(path).completeBaseName(); }

QString SaveArticleText(const QString &path, const QString &text, bool utf8)
{
    QByteArray bytes;
    if (utf8) {
        bytes = text.toUtf8();
    } else {
        bytes = QByteArray("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    return os::writeFileAtomically(path, bytes, 0644);
}

OpenedFile Open(const QString &path, int unicodePdf, qint64 maxArticleSize, const QString &folder,
                const std::function<bool()> &cancelled)
{
    OpenedFile out;
    out.path = path;
    const QFileInfo info(path);
    if (!info.exists()) {
        out.error = QCoreApplication::translate("articlefiles", "Input File %1 does not exist").arg(path);
        return out;
    }
    if (TFileUtils::HoldsNoText(path)) {
        out.error = QCoreApplication::translate("articlefiles", "%1 is empty").arg(path);
        return out;
    }
    out.title = TitleOf(path);
    const QString ext = info.suffix().toLower();
    if (ext != QLatin1String("doc") && ext != QLatin1String("rtf")) {
        QFile head(path);
        if (head.open(QIODevice::ReadOnly))
            out.voiceTag = VoiceTag(head.read(256));
    }
    QString textFile = KeptConversion(path);
    bool converted = false;
    try {
        // A type that no reader knows is read as text.
        if (!TDocParser::IsDocument(path))
            textFile = path;
        else if (textFile.isEmpty())
            textFile = DocumentToTextFile(path, folder, unicodePdf, cancelled, &converted);
        if (SpokenFromFile(QFileInfo(textFile).size(), maxArticleSize)) {
            out.external = textFile;
            if (converted)
                keep(path, textFile);
            return out;
        }
        out.text = TFileUtils::LoadArticleText(textFile);
    } catch (const EPermissionsException &e) {
        out.copyProtected = true;
        out.error = ExceptionText(e);
    } catch (const std::exception &e) {
        out.error = ExceptionText(e);
    }
    if (converted)
        QFile::remove(textFile);
    return out;
}

QString KeptConversion(const QString &document)
{
    const QFileInfo info(document);
    QMutexLocker locker(&keptLock());
    const auto it = kept().constFind(info.absoluteFilePath());
    if (it == kept().constEnd() || it->size != info.size() || it->modified != info.lastModified() ||
        !QFileInfo::exists(it->text))
        return QString();
    return it->text;
}

OpenFilesJob::OpenFilesJob(Params params, QObject *parent) : QObject(parent), m_params(std::move(params)) {}

OpenFilesJob::~OpenFilesJob() { m_cancelled->store(true); }

void OpenFilesJob::Start()
{
    m_running = true;
    next();
}

void OpenFilesJob::Cancel() { m_cancelled->store(true); }

void OpenFilesJob::next()
{
    if (m_cancelled->load() || m_index >= m_params.paths.size()) {
        m_running = false;
        Q_EMIT finished(m_cancelled->load());
        return;
    }
    const QString path = m_params.paths[m_index];
    Q_EMIT fileStarted(m_index, path);
    QPointer<OpenFilesJob> self(this);
    const Params p = m_params;
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    QThreadPool::globalInstance()->start([self, p, path, cancelled] {
        auto result = std::make_shared<OpenedFile>(
            Open(path, p.unicodePdf, p.maxArticleSize, p.folder, [cancelled] { return cancelled->load(); }));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result, cancelled] {
                if (!self)
                    return;
                if (cancelled->load()) {
                    self->m_running = false;
                    Q_EMIT self->finished(true);
                    return;
                }
                Q_EMIT self->opened(*result);
                if (!self)
                    return;
                if (!result->error.isEmpty()) {
                    self->m_running = false;
                    Q_EMIT self->finished(false);
                    return;
                }
                ++self->m_index;
                self->next();
            },
            Qt::QueuedConnection);
    });
}

} // namespace articlefiles
