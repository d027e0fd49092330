#include "documents/ZipArchive.h"
#include "documents/DocParser.h"

#include <QCoreApplication>
#include <QFile>

#include <zip.h>

#include <algorithm>

namespace {

QString zipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipArchive::ZipArchive(const QString &path) : m_path(path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip)
        unreadable(zipError(code));
}

ZipArchive::ZipArchive(const QByteArray &bytes, const QString &name) : m_path(name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    const QString why = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!m_zip) {
        if (source)
            zip_source_free(source);
        unreadable(why);
    }
}

void ZipArchive::unreadable(const QString &why) const
{
    throw EDocumentError(
        QCoreApplication::translate("TDocParser",
                                    "%1 cannot be read as a zip archive (%2): the file is damaged, incomplete or "
                                    "of another type")
            .arg(m_path, why));
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

long long ZipArchive::locate(const QString &member) const
{
    const QByteArray name = member.toUtf8();
    long long index = zip_name_locate(m_zip, name.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) // some producers do not keep the case of the names they refer to
        index = zip_name_locate(m_zip, name.constData(), ZIP_FL_ENC_GUESS | ZIP_FL_NOCASE);
    return index;
}

bool ZipArchive::Contains(const QString &member) const { return locate(member) >= 0; }

QByteArray ZipArchive::Read(const QString &member, qint64 &budget) const
{
    const long long index = locate(member);
    if (index < 0)
        throw EDocumentError(QCoreApplication::translate("TDocParser", "%1 lacks its part \"%2\"").arg(m_path, member));
    const QString tooLarge = QStringLiteral("%1 unpacks to more than %2 MB: it is refused as too large (or built to fill "
                                            "the memory)")
                                 .arg(m_path)
                                 .arg(TDocParser::kMaxUnpackedBytes >> 20);
    // The size the archive declares is checked first; the bytes read are counted as well,
    // since a declared size can lie.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > static_cast<zip_uint64_t>(std::max<qint64>(0, budget)))
        throw EDocumentError(tooLarge);
    zip_file_t *file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        throw EDocumentError(QCoreApplication::translate("TDocParser", "%1: the part \"%2\" cannot be read (%3)")
                                 .arg(m_path, member, QString::fromUtf8(zip_strerror(m_zip))));
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(file));
            zip_fclose(file);
            throw EDocumentError(QCoreApplication::translate("TDocParser", "%1: the part \"%2\" is damaged (%3)")
                                     .arg(m_path, member, why));
        }
        if (n == 0)
            break;
        if (n > budget) {
            zip_fclose(file);
            throw EDocumentError(tooLarge);
        }
        budget -= n;
        bytes.append(chunk, static_cast<qsizetype>(n));
    }
    zip_fclose(file);
    return bytes;
}
