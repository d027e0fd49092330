// The speech filter with user rules: the input is a table of user entries (rules and plain
// words), a NUL, then an article. Filtering never crashes or hangs (a rule that needs too
// much work is an error), never parts a character, and every output position maps into the
// article.

#include "FuzzSupport.h"
#include "settings/PreferenceUnit.h"
#include "speech/TTSEngineUnit.h"
#include "text/TTSFilter.h"

#include <memory>

namespace {
std::unique_ptr<TPreferences> g_prefs;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    g_prefs = std::make_unique<TPreferences>();
    g_prefs->ReadOnlySession = true;
    g_prefs->Load();
    g_prefs->SetPauseBetweenSentences(QStringLiteral("0.3"));
    g_prefs->SetPauseBetweenParagraphs(QStringLiteral("1"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString table = QString::fromUtf8(nul < 0 ? QByteArray() : bytes.left(nul));
    const QString article = QString::fromUtf8(nul < 0 ? bytes : bytes.mid(nul + 1));
    TTTSFilter filter;
    for (const QString &line : table.split(u'\n', Qt::SkipEmptyParts)) {
        try {
            filter.UserTable().AddLine(QStringLiteral("0~") + line);
        } catch (const std::exception &) {
        }
    }
    filter.UserTable().SortByKeyLength();
    for (const int language : {1033, 1041}) {
        TEngineEntry engine;
        engine.Interface = QStringLiteral("Sapi5");
        engine.Language = language;
        engine.EngineName = engine.Vendor = QStringLiteral("eSpeak NG");
        QString out;
        try {
            out = filter.ApplyFilter(&engine, article);
        } catch (const std::exception &) {
            continue; // a bad rule is reported, as it should be
        }
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i].isHighSurrogate() && article.contains(out[i]))
                fuzz::check(i + 1 < out.size() && out[i + 1].isLowSurrogate(), "a character was parted");
            const int at = filter.GetSourcePosition(int(i));
            if (at < 0 || at > article.size())
                std::fprintf(stderr, "language %d: output %lld of %lld maps to %d, the article has %lld\n", language,
                             qint64(i), qint64(out.size()), at, qint64(article.size()));
            fuzz::check(at >= 0 && at <= article.size(), "a position maps outside the article");
        }
    }
    return 0;
}
