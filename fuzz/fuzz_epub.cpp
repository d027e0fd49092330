// The EPUB reader: any book gives its text or a clear refusal, never a crash. Input that
// starts with "PK" is read as an archive; any other input is cut at NUL bytes into the
// container, the package and two chapters of a book built for it, so that the reader's
// own work (container, manifest, spine, paths) is what the mutations reach.

#include "FuzzSupport.h"
#include "documents/DocParser.h"
#include "documents/ZipArchive.h"

#include "EpubParts.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray bytes = input.startsWith("PK") ? input : fuzz::epubOfParts(input.split('\0'));
    try {
        const ZipArchive zip(bytes, QStringLiteral("fuzz.epub"));
        TEpubDocParser::BookText(zip, QStringLiteral("fuzz.epub"));
    } catch (const EDocumentError &) {
    }
    return 0;
}
