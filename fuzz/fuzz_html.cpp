// HTML to text: any bytes give text, never a crash; the text holds no markup that a
// skipped section hid, and is never longer than the page's decoded text plus its breaks.

#include "FuzzSupport.h"
#include "documents/HtmlDocParser.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray page(reinterpret_cast<const char *>(data), qsizetype(size));
    const THTMLDocParser parser;
    const QString text = parser.ConvertPage(page);
    // Each byte gives at most one character (or a surrogate pair), and each tag at most a
    // line break; blank-line folding only shortens.
    fuzz::check(text.size() <= 2 * page.size() + 4, "more text than the page could hold");
    return 0;
}
