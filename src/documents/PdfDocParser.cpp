// PDF through poppler's pdftotext: a child process with an argument list, its exit codes
// mapped to the reader's messages.

#include "documents/DocParser.h"
#include "documents/ExtractorProcess.h"

#include "platform/os/OsServices.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

[[noreturn]] void fail(const QString &message, bool permissions = false)
{
    UtilsClass::LogMessageW(QStringLiteral("XPDFParseToFile Exception: ") + message);
    if (permissions)
        throw EPermissionsException(message);
    throw EDocumentError(message);
}

QString shown(const QString &program, const QStringList &args)
{
    QStringList parts{program};
    for (const QString &a : args)
        parts << (a.contains(u' ') || a.isEmpty() ? u'"' + a + u'"' : a);
    return parts.join(u' ');
}

} // namespace

TPDFDocParser::TPDFDocParser()
{
    m_extractor = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (m_extractor.isEmpty()) {
        UtilsClass::LogMessage("TPDFDocParser Create: pdftotext not found");
        UtilsClass::LogMessageW(QStringLiteral("Searched: ") + qEnvironmentVariable("PATH"));
        throw EDocumentError(QCoreApplication::translate("TDocParser", "PDFToText utility not found"));
    }
}

QString TPDFDocParser::text()
{
    const QFileInfo pdf(FileName);
    if (!pdf.isFile())
        fail(QStringLiteral("PDFToText: Error opening PDF Document"));
    QStringList args{QStringLiteral("-q")};
    if (const auto *prefs = TPreferences::Instance(); prefs && !prefs->Switches.PDFToTextOptions.trimmed().isEmpty())
        args << QProcess::splitCommand(prefs->Switches.PDFToTextOptions.trimmed());
    if (QFileInfo::exists(QDir(os::programFolder()).filePath(QStringLiteral("xpdfrc.chl"))))
        UtilsClass::LogMessage("xpdfrc.chl is ignored: pdftotext has no configuration file");
    // The text comes through a pipe: a work file could be cut short by a full temporary
    // folder while the extractor still reports success, and would grow without bound.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf.absoluteFilePath() << QStringLiteral("-");
    UtilsClass::LogMessageW(QStringLiteral("XPDFParseToFile Command: ") + shown(m_extractor, args));

    const ExtractorRun run = RunExtractor(m_extractor, args, os::tempFolder(), TimeoutMs, true, MaxTextBytes, Cancelled);
    switch (run.end) {
    case ExtractorRun::End::Exited:
        break;
    case ExtractorRun::End::FailedToStart:
        fail(QStringLiteral("Execute and Wait Failed"));
    case ExtractorRun::End::Crashed:
        fail(QStringLiteral("PDFToText: Unknown error (pdftotext crashed)"));
    case ExtractorRun::End::TimedOut:
        fail(QStringLiteral("PDFToText: pdftotext took longer than %1 seconds and was stopped").arg(TimeoutMs / 1000));
    case ExtractorRun::End::TooMuchOutput:
        fail(QStringLiteral("PDFToText: the document holds more than %1 MB of text, more than can be converted")
                 .arg(MaxTextBytes / (1024 * 1024)));
    case ExtractorRun::End::Cancelled:
        throw EDocumentCancelled(QStringLiteral("The conversion of %1 was cancelled").arg(FileName));
    }
    switch (run.exitCode) {
    case 0: break;
    case 1: fail(QStringLiteral("PDFToText: Error opening PDF Document"));
    case 2: fail(QStringLiteral("PDFToText: Error opening output text file"));
    case 3: fail(QStringLiteral("PDFToText: PDF Permissions Error"), true);
    case 99: fail(QStringLiteral("PDFToText: Unknown error"));
    default: fail(QStringLiteral("XPDFParseToFile: Unknown Error"));
    }
    QString text = QString::fromUtf8(run.output);
    // Pages end with a form feed: a blank line between them reads the same.
    text.replace(u'\f', u'\n');
    return text;
}

void TPDFDocParser::writeTo(const QString &output, const QString &text)
{
    if (UnicodePdf != 1) {
        WriteText(output, text);
        return;
    }
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(static_cast<char>(u & 0xFF));
        bytes.append(static_cast<char>(u >> 8));
    }
    if (const QString error = os::writeFileAtomically(output, bytes); !error.isEmpty())
        throw EDocumentError(QCoreApplication::translate("TDocParser", "Cannot write file %1: %2").arg(output, error));
}
