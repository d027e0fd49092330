#include "documents/DocParser.h"
#include "documents/HtmlDocParser.h"
#include "documents/RtfReader.h"

#include "platform/os/OsServices.h"
#include "util/FileUtils.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace {

// One conversion at a time: a second one started from a nested event loop would share the
// extractor's work and the caller's temporary file.
std::atomic<bool> g_converting{false};

class ConversionGuard {
public:
    ConversionGuard()
    {
        if (g_converting.exchange(true))
            throw EDocumentError(QStringLiteral("Another document is being converted; try again when it is done"));
    }
    ~ConversionGuard() { g_converting = false; }
    ConversionGuard(const ConversionGuard &) = delete;
    ConversionGuard &operator=(const ConversionGuard &) = delete;
};

} // namespace

TDocParser::TDocParser() = default;
TDocParser::~TDocParser() = default;

void TDocParser::ReadParagraphs() {}

QString TDocParser::ExtractText()
{
    ConversionGuard guard;
    return text();
}

void TDocParser::SaveAsText(const QString &output) { writeTo(output, ExtractText()); }

void TDocParser::writeTo(const QString &output, const QString &text) { WriteText(output, text); }

void TDocParser::WriteText(const QString &output, const QString &text)
{
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lf.replace(u'\r', u'\n');
    // Whole or not at all: a failed write never leaves a shorter text that looks complete.
    if (const QString error = os::writeFileAtomically(output, lf.toUtf8()); !error.isEmpty())
        throw EDocumentError(QStringLiteral("Cannot write file %1: %2").arg(output, error));
}

void TDocParser::deliver(const QString &piece)
{
    if (Owner)
        Owner->AddDocumentText(piece);
    if (OnText)
        OnText(this, piece);
}

void TDocParser::checkCancelled() const
{
    if (Cancelled && Cancelled())
        throw EDocumentCancelled(QStringLiteral("The conversion of %1 was cancelled").arg(FileName));
}

QByteArray TDocParser::readFile() const
{
    QFile f(FileName);
    if (QFileInfo(FileName).isDir())
        throw EDocumentError(QStringLiteral("%1 is a folder, not a document").arg(FileName));
    if (!f.open(QIODevice::ReadOnly))
        throw EDocumentError(QStringLiteral("Cannot open file %1: %2").arg(FileName, f.errorString()));
    if (f.size() > kMaxUnpackedBytes)
        throw EDocumentError(QStringLiteral("%1 is too large to convert (over %2 MB)").arg(FileName).arg(kMaxUnpackedBytes >> 20));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EDocumentError(QStringLiteral("Cannot read file %1: %2").arg(FileName, f.errorString()));
    return bytes;
}

QString TDocParser::KeepPrintable(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 || (u >= 127 && u < 160))
            continue;
        kept += c;
    }
    return kept;
}

std::unique_ptr<TDocParser> TDocParser::CreateDocParser(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const QString ext = suffix.isEmpty() ? QString() : u'.' + suffix;
    std::unique_ptr<TDocParser> parser;
    if (ext == QLatin1String(".doc") || ext == QLatin1String(".docx") || ext == QLatin1String(".odt"))
        parser = std::make_unique<TWordDocParser>();
    else if (ext == QLatin1String(".rtf"))
        parser = std::make_unique<TRTFDocParser>();
    else if (ext == QLatin1String(".pdf"))
        parser = std::make_unique<TPDFDocParser>();
    else if (ext == QLatin1String(".htm") || ext == QLatin1String(".html"))
        parser = std::make_unique<THTMLDocParser>();
    else if (ext == QLatin1String(".epub"))
        parser = std::make_unique<TEpubDocParser>();
    else if (ext == QLatin1String(".txt"))
        return nullptr;
    else
        throw EUnsupportedDocumentExtension(QStringLiteral("Document extension ") + ext + QStringLiteral(" is not supported"));
    parser->FileName = fileName;
    return parser;
}

QString TDocParser::DocumentText(const QString &fileName, const std::function<bool()> &cancelled)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        throw EDocumentError(QStringLiteral("%1 is a folder, not a document").arg(fileName));
    if (!info.exists())
        throw EDocumentError(QStringLiteral("%1 does not exist").arg(fileName));
    if (!info.isFile())
        throw EDocumentError(QStringLiteral("%1 is not a regular file (a pipe, socket or device)").arg(fileName));
    if (info.suffix().isEmpty() || info.suffix().compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        return TFileUtils::LoadArticleText(fileName);
    const std::unique_ptr<TDocParser> parser = CreateDocParser(fileName);
    if (!parser)
        return TFileUtils::LoadArticleText(fileName);
    parser->Cancelled = cancelled;
    return parser->ExtractText();
}

bool TDocParser::IsSupported(const QString &fileName)
{
    static const QStringList known{QString(), QStringLiteral("text"), QStringLiteral("txt"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"),
                                   QStringLiteral("rtf"), QStringLiteral("pdf"), QStringLiteral("htm"), QStringLiteral("html"),
                                   QStringLiteral("epub")};
    return known.contains(QFileInfo(fileName).suffix().toLower());
}
