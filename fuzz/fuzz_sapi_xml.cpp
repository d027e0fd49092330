// The speech markup: any text is parsed or refused as bad markup; the states it sets stay in
// their ranges and every run's text stands in the markup where it says.

#include "FuzzSupport.h"
#include "platform/sapi5/SapiXml.h"

using namespace sapi5;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ParsedSpeech p;
    try {
        p = ParseSpeech(text, true, SpeechState(), nullptr);
    } catch (const XmlSyntaxError &) {
        return 0;
    }
    for (const SpeechItem &item : p.items) {
        fuzz::check(item.state.rate >= kMinRate && item.state.rate <= kMaxRate, "rate out of range");
        fuzz::check(item.state.pitch >= kMinPitch && item.state.pitch <= kMaxPitch, "pitch out of range");
        fuzz::check(item.state.volume >= 0 && item.state.volume <= 100, "volume out of range");
        fuzz::check(item.sourceStart >= 0 && item.sourceStart <= text.size(), "a run outside the markup");
        if (item.kind == SpeechItem::Text)
            for (qsizetype i = 0; i < item.text.size(); ++i) {
                const qsizetype at = item.SourceIndex(i);
                fuzz::check(at >= 0 && at < text.size(), "a character outside the markup");
            }
    }
    return 0;
}
