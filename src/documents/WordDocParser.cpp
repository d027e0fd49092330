// Word documents by content: zip packages (.docx, .odt) read here, RTF through the RTF
// reader, the old binary format through antiword.

#include "documents/DocParser.h"
#include "documents/ExtractorProcess.h"
#include "documents/RtfReader.h"
#include "documents/ZipArchive.h"

#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

const QLatin1String kWordMain("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QLatin1String kWordStrict("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QLatin1String kMarkupCompat("http://schemas.openxmlformats.org/markup-compatibility/2006");
const QLatin1String kOdfText("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1String kOdfOffice("urn:oasis:names:tc:opendocument:xmlns:office:1.0");

void failOnXmlError(const QXmlStreamReader &r, const QString &part)
{
    if (r.hasError())
        throw EDocumentError(QCoreApplication::translate("TDocParser", "The document's %1 is damaged (%2 at line %3)")
                                 .arg(part, r.errorString())
                                 .arg(r.lineNumber()));
}

// The package's main document part, as its relationships name it.
QString docxMainPart(const ZipArchive &zip, qint64 &budget)
{
    const QString fallback = QStringLiteral("word/document.xml");
    if (!zip.Contains(QStringLiteral("_rels/.rels")))
        return fallback;
    QXmlStreamReader r(zip.Read(QStringLiteral("_rels/.rels"), budget));
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship") &&
            r.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument"))) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            while (target.startsWith(u'/'))
                target.remove(0, 1);
            return target.isEmpty() ? fallback : target;
        }
    }
    return fallback;
}

QString collapseBlanks(QStringView chars, const QString &sofar)
{
    QString out;
    bool blank = sofar.endsWith(u' ');
    for (const QChar c : chars) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            if (!blank)
                out += u' ';
            blank = true;
        } else {
            out += c;
            blank = false;
        }
    }
    return out;
}

QString antiwordText(const QString &file, const std::function<bool()> &cancelled)
{
    const QString antiword = QStandardPaths::findExecutable(QStringLiteral("antiword"));
    if (antiword.isEmpty())
        throw EDocumentError(QCoreApplication::translate(
            "TDocParser", "Word 97-2003 documents (.doc) need antiword, which is not installed"));
    const QFileInfo info(file);
    const ExtractorRun run = RunExtractor(antiword,
                                          {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("-w"),
                                           QStringLiteral("0"), info.absoluteFilePath()},
                                          info.absolutePath(), 300000, true, TDocParser::kMaxUnpackedBytes, cancelled);
    switch (run.end) {
    case ExtractorRun::End::Exited:
        if (run.exitCode == 0)
            return QString::fromUtf8(run.output);
        throw EDocumentError(QCoreApplication::translate("TDocParser", "antiword cannot read %1: %2")
                                 .arg(file, run.errorOutput.isEmpty() ? QStringLiteral("exit code %1").arg(run.exitCode)
                                                                      : run.errorOutput));
    case ExtractorRun::End::FailedToStart:
        throw EDocumentError(QCoreApplication::translate("TDocParser", "antiword could not be started"));
    case ExtractorRun::End::Crashed:
        throw EDocumentError(QCoreApplication::translate("TDocParser", "antiword crashed while reading %1").arg(file));
    case ExtractorRun::End::TimedOut:
        throw EDocumentError(
            QCoreApplication::translate("TDocParser", "antiword took too long to read %1 and was stopped").arg(file));
    case ExtractorRun::End::TooMuchOutput:
        throw EDocumentError(
            QCoreApplication::translate("TDocParser", "%1 holds more text than can be converted").arg(file));
    case ExtractorRun::End::Cancelled:
        throw EDocumentCancelled(QStringLiteral("The conversion of %1 was cancelled").arg(file));
    }
    return {};
}

} // namespace

bool TWordDocParser::IsWord2007() { return true; }

QString TWordDocParser::DocxText(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    QString out;
    // For each open mc:AlternateContent (a text box in two forms), whether a branch was read:
    // only the first is.
    std::vector<bool> branchTaken;
    auto isWord = [&] { return r.namespaceUri() == kWordMain || r.namespaceUri() == kWordStrict; };
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (isWord() && r.name() == QLatin1String("p"))
                out += u'\n';
            else if (r.namespaceUri() == kMarkupCompat && r.name() == QLatin1String("AlternateContent") &&
                     !branchTaken.empty())
                branchTaken.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto name = r.name();
        if (r.namespaceUri() == kMarkupCompat) {
            if (name == QLatin1String("AlternateContent")) {
                branchTaken.push_back(false);
            } else if (name == QLatin1String("Choice") || name == QLatin1String("Fallback")) {
                if (branchTaken.empty() || branchTaken.back())
                    r.skipCurrentElement();
                else
                    branchTaken.back() = true;
            }
            continue;
        }
        if (!isWord())
            continue;
        // Only w:t holds text that is read: deleted text (w:delText) and field codes
        // (w:instrText) are other elements and never reach the result.
        if (name == QLatin1String("t"))
            out += r.readElementText();
        else if (name == QLatin1String("tab"))
            out += u'\t';
        else if (name == QLatin1String("br") || name == QLatin1String("cr"))
            out += u'\n';
        else if (name == QLatin1String("noBreakHyphen"))
            out += u'-';
        // The old place of moved text (tracked changes) holds ordinary runs: read only the new place.
        // A paragraph's tab stops (w:pPr/w:tabs/w:tab) are settings, not tabs in the text.
        else if (name == QLatin1String("moveFrom") || name == QLatin1String("tabs"))
            r.skipCurrentElement();
    }
    failOnXmlError(r, QStringLiteral("main part"));
    return out;
}

QString TWordDocParser::OdtText(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    QString out;
    int paragraphDepth = 0;
    auto isParagraph = [&] {
        return r.namespaceUri() == kOdfText && (r.name() == QLatin1String("p") || r.name() == QLatin1String("h"));
    };
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::Characters) {
            if (paragraphDepth > 0)
                out += collapseBlanks(r.text(), out);
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            if (isParagraph()) {
                --paragraphDepth;
                out += u'\n';
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto ns = r.namespaceUri();
        const auto name = r.name();
        if (isParagraph()) {
            ++paragraphDepth;
        } else if (ns == kOdfOffice && name == QLatin1String("annotation")) {
            r.skipCurrentElement();
        } else if (ns != kOdfText) {
            continue;
        } else if (name == QLatin1String("s")) {
            // Spaces kept for the layout are one blank for listening (a thousand of them in
            // 24 bytes of a file must not become a thousand characters of text).
            if (!out.endsWith(u' '))
                out += u' ';
        } else if (name == QLatin1String("tab")) {
            out += u'\t';
        } else if (name == QLatin1String("line-break")) {
            out += u'\n';
        } else if (name == QLatin1String("note") || name == QLatin1String("tracked-changes")) {
            // Notes would break into the sentence they belong to; deleted text is not read.
            r.skipCurrentElement();
        }
    }
    failOnXmlError(r, QStringLiteral("content"));
    return out;
}

QString TWordDocParser::PackageText(const ZipArchive &zip, const QString &name)
{
    qint64 budget = kMaxUnpackedBytes;
    if (zip.Contains(QStringLiteral("content.xml")) && !zip.Contains(QStringLiteral("word/document.xml")))
        return OdtText(zip.Read(QStringLiteral("content.xml"), budget));
    const QString main = docxMainPart(zip, budget);
    if (!zip.Contains(main))
        throw EDocumentError(
            QCoreApplication::translate("TDocParser", "%1 is a zip archive but no Word or OpenDocument text")
                .arg(name));
    return DocxText(zip.Read(main, budget));
}

QString TWordDocParser::text()
{
    const QByteArray bytes = readFile();
    if (const auto *prefs = TPreferences::Instance())
        UtilsClass::LogMessageW(QStringLiteral("Saving document as text (WordSaveAsFormat: %1)")
                                    .arg(prefs->Switches.WordSaveAsFormat.toLower()));
    if (bytes.startsWith("PK\x03\x04"))
        return PackageText(ZipArchive(bytes, FileName), FileName);
    if (bytes.startsWith("{\\rtf"))
        return TRTFDocParser::RtfText(bytes);
    if (bytes.startsWith("\xD0\xCF\x11\xE0"))
        return antiwordText(FileName, Cancelled);
    if (bytes.isEmpty())
        throw EDocumentError(QCoreApplication::translate("TDocParser", "%1 is empty").arg(FileName));
    throw EDocumentError(
        QCoreApplication::translate("TDocParser", "%1 is no Word document (.docx, .odt, .doc or RTF) by its content")
            .arg(FileName));
}

void TWordDocParser::ReadParagraphs()
{
    UtilsClass::LogMessage("Reading Document");
    const QString all = ExtractText();
    for (const QString &paragraph : all.split(u'\n'))
        deliver(KeepPrintable(paragraph));
    UtilsClass::LogMessage("Read Complete");
}
