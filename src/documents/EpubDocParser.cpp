// EPUB books: the container names the package, the package's spine gives the reading
// order of its XHTML documents, and each goes through the HTML reader.

#include "documents/DocParser.h"
#include "documents/HtmlDocParser.h"
#include "documents/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

struct ManifestItem {
    QString href, mediaType;
};

QString packagePath(const ZipArchive &zip, const QString &book, qint64 &budget)
{
    QXmlStreamReader r(zip.Read(QStringLiteral("META-INF/container.xml"), budget));
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("rootfile")) {
            const QString path = r.attributes().value(QLatin1String("full-path")).toString();
            if (!path.isEmpty())
                return path;
        }
    throw EDocumentError(
        QCoreApplication::translate("TDocParser", "%1 is no EPUB book: its container names no package").arg(book));
}

// The documents of the spine, in reading order, as paths inside the archive.
QStringList spineDocuments(const QByteArray &package, const QString &packageFile, const QString &book)
{
    QHash<QString, ManifestItem> manifest;
    QStringList order;
    QXmlStreamReader r(package);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("item"))
            manifest.insert(a.value(QLatin1String("id")).toString(),
                            {a.value(QLatin1String("href")).toString(), a.value(QLatin1String("media-type")).toString()});
        else if (r.name() == QLatin1String("itemref"))
            order << a.value(QLatin1String("idref")).toString();
    }
    if (r.hasError())
        throw EDocumentError(QCoreApplication::translate("TDocParser", "%1: the book's package is damaged (%2)")
                                 .arg(book, r.errorString()));
    const qsizetype slash = packageFile.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : packageFile.left(slash + 1);
    QStringList documents;
    for (const QString &id : order) {
        const auto it = manifest.constFind(id);
        if (it == manifest.constEnd())
            continue;
        const QString type = it->mediaType.toLower();
        if (type != QLatin1String("application/xhtml+xml") && type != QLatin1String("text/html"))
            continue;
        QString href = QUrl::fromPercentEncoding(it->href.section(u'#', 0, 0).toUtf8());
        const QString path = QDir::cleanPath(folder + href);
        // A reference that leaves the archive's root names nothing in it.
        if (path.startsWith(QLatin1String("../")) || path.startsWith(u'/') || path == QLatin1String(".."))
            continue;
        documents << path;
    }
    return documents;
}

} // namespace

QString TEpubDocParser::BookText(const ZipArchive &zip, const QString &zipPath)
{
    qint64 budget = kMaxUnpackedBytes;
    const QString package = packagePath(zip, zipPath, budget);
    const QStringList documents = spineDocuments(zip.Read(package, budget), package, zipPath);
    THTMLDocParser html;
    QStringList parts;
    for (const QString &document : documents) {
        const QString text = html.ConvertPage(zip.Read(document, budget)).trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    if (documents.isEmpty())
        throw EDocumentError(
            QCoreApplication::translate("TDocParser", "%1: the book lists no chapters to read").arg(zipPath));
    return parts.join(QStringLiteral("\n\n"));
}

QString TEpubDocParser::text()
{
    checkCancelled();
    const ZipArchive book(FileName);
    return BookText(book, FileName);
}
