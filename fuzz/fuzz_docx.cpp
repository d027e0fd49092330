// The Word package reader: a zip (.docx, .odt) or, for input that is no zip, the XML of a
// main part read as both kinds. Any bytes give text or a clear refusal, never a crash.

#include "FuzzSupport.h"
#include "documents/DocParser.h"
#include "documents/ZipArchive.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        if (bytes.startsWith("PK")) {
            const ZipArchive zip(bytes, QStringLiteral("fuzz.docx"));
            TWordDocParser::PackageText(zip, QStringLiteral("fuzz.docx"));
        } else {
            const QString docx = TWordDocParser::DocxText(bytes);
            fuzz::check(docx.size() <= bytes.size(), "more text than the part could hold");
            // Runs of blanks (text:s with a count) are one blank each.
            fuzz::check(TWordDocParser::OdtText(bytes).size() <= bytes.size(), "more text than the part could hold");
        }
    } catch (const EDocumentError &) {
    }
    return 0;
}
