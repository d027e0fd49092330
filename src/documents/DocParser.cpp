#include "documents/DocParser.h"
#include "documents/HtmlDocParser.h"
#include "documents/RtfReader.h"

#include "platform/os/OsServices.h"
#include "util/FileUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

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
            throw EDocumentError(QCoreApplication::translate(
                "TDocParser", "Another document is being converted; try again when it is done"));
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
        throw EDocumentError(QCoreApplication::translate("TDocParser", "Cannot write file %1: %2").arg(output, error));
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
        throw EDocumentError(QCoreApplication::translate("TDocParser", "%1 is a folder, not a document").arg(FileName));
    if (!f.open(QIODevice::ReadOnly))
        throw EDocumentError(
            QCoreApplication::translate("TDocParser", "Cannot open file %1: %2").arg(FileName, f.errorString()));
    if (f.size() > kMaxUnpackedBytes)
        throw EDocumentError(QCoreApplication::translate("TDocParser", "%1 is too large to convert (over %2 MB)")
                                 .arg(FileName)
                                 .arg(kMaxUnpackedBytes >> 20));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EDocumentError(
            QCoreApplication::translate("TDocParser", "Cannot read file %1: %2").arg(FileName, f.errorString()));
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

namespace {

enum class Kind { Text, Word, Rtf, Pdf, Html, Epub };

// The reader of a file by its lower-cased extension; a plain text (".txt", ".text" or none)
// needs none. Empty for an extension no reader takes.
std::optional<Kind> kindOf(const QString &fileName)
{
    static const QHash<QString, Kind> kinds{
        {QString(), Kind::Text},           {QStringLiteral("txt"), Kind::Text},   {QStringLiteral("text"), Kind::Text},
        {QStringLiteral("doc"), Kind::Word}, {QStringLiteral("docx"), Kind::Word}, {QStringLiteral("odt"), Kind::Word},
        {QStringLiteral("rtf"), Kind::Rtf},  {QStringLiteral("pdf"), Kind::Pdf},   {QStringLiteral("htm"), Kind::Html},
        {QStringLiteral("html"), Kind::Html}, {QStringLiteral("epub"), Kind::Epub}};
    const auto it = kinds.constFind(QFileInfo(fileName).suffix().toLower());
    return it == kinds.constEnd() ? std::nullopt : std::optional<Kind>(*it);
}

// A "text" file whose first bytes plainly make it another document (a PDF or a Word file
// renamed .txt) is read as that document, not spoken as its source.
Kind kindOfContent(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::Text;
    const QByteArray head = f.read(64);
    if (head.startsWith("%PDF-"))
        return Kind::Pdf;
    if (head.startsWith("{\\rtf"))
        return Kind::Rtf;
    if (head.startsWith("PK\x03\x04"))
        return head.mid(30, 28) == "mimetypeapplication/epub+zip" ? Kind::Epub : Kind::Word;
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        return Kind::Word;
    return Kind::Text;
}

} // namespace

std::unique_ptr<TDocParser> TDocParser::CreateDocParser(const QString &fileName)
{
    const std::optional<Kind> kind = kindOf(fileName);
    if (!kind)
        throw EUnsupportedDocumentExtension(QStringLiteral("Document extension .") + QFileInfo(fileName).suffix().toLower() +
                                            QStringLiteral(" is not supported"));
    std::unique_ptr<TDocParser> parser;
    switch (*kind == Kind::Text ? kindOfContent(fileName) : *kind) {
    case Kind::Text: return nullptr;
    case Kind::Word: parser = std::make_unique<TWordDocParser>(); break;
    case Kind::Rtf: parser = std::make_unique<TRTFDocParser>(); break;
    case Kind::Pdf: parser = std::make_unique<TPDFDocParser>(); break;
    case Kind::Html: parser = std::make_unique<THTMLDocParser>(); break;
    case Kind::Epub: parser = std::make_unique<TEpubDocParser>(); break;
    }
    parser->FileName = fileName;
    return parser;
}

bool TDocParser::IsSupported(const QString &fileName) { return kindOf(fileName).has_value(); }

bool TDocParser::IsDocument(const QString &fileName)
{
    const std::optional<Kind> kind = kindOf(fileName);
    return kind && *kind != Kind::Text;
}

void TDocParser::CheckInput(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        throw EDocumentError(QCoreApplication::translate("TDocParser", "is a folder, not a document"));
    if (!info.exists())
        throw EDocumentError(QCoreApplication::translate("TDocParser", "file not found"));
    if (!info.isFile())
        throw EDocumentError(
            QCoreApplication::translate("TDocParser", "is not a regular file (a pipe, socket or device)"));
}

QString TDocParser::DocumentText(const QString &fileName, const std::function<bool()> &cancelled)
{
    CheckInput(fileName);
    const std::unique_ptr<TDocParser> parser = CreateDocParser(fileName);
    if (!parser)
        return TFileUtils::LoadArticleText(fileName);
    parser->Cancelled = cancelled;
    return parser->ExtractText();
}
