// The speech filter on long articles: prose with user entries, web
// addresses, capitals, Roman numerals and sentence and paragraph pauses,
// then every word position mapped back. Budget: 16x the text takes at most
// 20x the time (compare the per-size times; Complexity reports the fit).

#include "settings/PreferenceUnit.h"
#include "speech/TTSEngineUnit.h"
#include "text/TTSFilter.h"
#include "util/UtilsClass.h"
#include "platform/os/OsServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

QString article(qsizetype bytes)
{
    static const char *const words[] = {"the",  "reader", "speaks", "every",  "article", "aloud", "while", "Dr",
                                        "Smith", "listens", "NASA", "HELLO",  "XIV",     "TextEdit", "www.example.com/a/b",
                                        "chapter", "IBM",  "and",   "alpha.beta.gamma", "quietly"};
    QRandomGenerator rng(42);
    QString s;
    s.reserve(bytes + 200);
    while (s.size() < bytes) {
        const int n = rng.bounded(6, 16);
        for (int i = 0; i < n; ++i) {
            QString w = QLatin1String(words[rng.bounded(int(std::size(words)))]);
            if (i == 0)
                w[0] = w[0].toUpper();
            s += w;
            s += i + 1 < n ? u' ' : u'.';
        }
        s += rng.bounded(8) == 0 ? QStringLiteral("\r\n\r\n") : QStringLiteral(" ");
    }
    return s;
}

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<TPreferences> prefs;
    std::unique_ptr<TTTSFilter> filter;
    TEngineEntry engine;
    Setup()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("c"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("d"))));
        os::setProgramFolder(dir.path());
        UtilsClass::SetLoggingEnabled(false);
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        prefs->SetPauseBetweenSentences(QStringLiteral("0.3"));
        prefs->SetPauseBetweenParagraphs(QStringLiteral("1"));
        filter = std::make_unique<TTTSFilter>();
        filter->UserTable().Add(QStringLiteral("Dr"), QStringLiteral("Doctor"), false);
        filter->UserTable().Add(QStringLiteral("IBM"), QStringLiteral("I B M"), true);
        filter->UserTable().Add(QStringLiteral("{{re=chapter (\\d+)}}"), QStringLiteral("chapter number $1"), false);
        filter->UserTable().SortByKeyLength();
        engine.Interface = QStringLiteral("Sapi5");
        engine.Language = 1033;
        engine.LanguageName = QStringLiteral("US English");
        engine.EngineName = engine.Vendor = QStringLiteral("eSpeak NG");
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void BM_FilterArticle(benchmark::State &state)
{
    Setup &s = setup();
    const QString text = article(state.range(0) * 1024 * 1024);
    for (auto _ : state) {
        const QString out = s.filter->ApplyFilter(&s.engine, text);
        // Every word start is mapped back, as the word events do.
        qint64 sum = 0;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (out[i] != u' ' && (i == 0 || out[i - 1] == u' '))
                sum += s.filter->GetSourcePosition(static_cast<int>(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_FilterArticle)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1)->Repetitions(1);

// Many protected ranges under one that reaches over all of them (an unclosed markup tag at the
// start whose ">" is the article's last character, pause tags in every sentence): finding the
// range that holds a position must not grow with the ranges before it. 10x the text should
// take about 10x the time (Complexity reports the fit).
void BM_FilterProtectedRanges(benchmark::State &state)
{
    Setup &s = setup();
    QString text = QStringLiteral("<rate speed=\"1\" ");
    while (text.size() < state.range(0) * 1024)
        text += QStringLiteral("The reader speaks {{Pause=0.1}} every article aloud. ");
    text += u'>';
    for (auto _ : state)
        benchmark::DoNotOptimize(s.filter->ApplyFilter(&s.engine, text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FilterProtectedRanges)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1);

// A large pronunciation table against the same filter without one, on the same 1 MB article:
// 5 000 plain entries (the article's own words among them, so many are replaced) cost at most
// twice the filter without entries. Prints both times and their ratio.
void BM_FilterWithUserEntries(benchmark::State &state)
{
    Setup &s = setup();
    const QString text = article(1024 * 1024);
    TTTSFilter bare;
    TTTSFilter entries;
    QRandomGenerator rng(5);
    static const char *const own[] = {"reader", "speaks", "article", "Smith", "listens", "quietly", "chapter"};
    for (const char *w : own)
        entries.UserTable().Add(QLatin1String(w), QLatin1String(w) + QStringLiteral("s"), false);
    while (entries.UserTable().Count() < int(state.range(0))) {
        QString w;
        for (int n = rng.bounded(2, 5); n > 0; --n)
            w += QLatin1String(std::array{"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "ze", "qu"}[rng.bounded(10)]);
        if (!entries.UserTable().Exists(w))
            entries.UserTable().Add(w, w.toUpper(), rng.bounded(2) == 0);
    }
    entries.UserTable().SortByKeyLength();
    double bareMs = 0, entriesMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(bare.ApplyFilter(&s.engine, text));
        bareMs = t.nsecsElapsed() / 1e6;
        t.restart();
        benchmark::DoNotOptimize(entries.ApplyFilter(&s.engine, text));
        entriesMs = t.nsecsElapsed() / 1e6;
    }
    state.counters["without_ms"] = bareMs;
    state.counters["with_ms"] = entriesMs;
    state.counters["ratio"] = entriesMs / bareMs;
}
BENCHMARK(BM_FilterWithUserEntries)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
