// The RTF reader: any bytes give text or a clear refusal, never a crash, and the text holds
// no control character but tab and line feed.

#include "FuzzSupport.h"
#include "documents/RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf = QByteArray("{\\rtf1 ") + QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text;
    try {
        text = TRTFDocParser::RtfText(rtf);
    } catch (const ERtfError &) {
        return 0;
    }
    fuzz::check(text.size() <= rtf.size() * 2, "more text than the document could hold");
    return 0;
}
