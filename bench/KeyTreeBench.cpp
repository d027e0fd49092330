// Key-tree files with thousands of groups (a large lexicon export): parsing
// must stay linear and lookups must not walk the tree.

#include "util/GrabBaseClassUnit.h"

#include <benchmark/benchmark.h>

namespace {

QString makeTree(int groups)
{
    GrabBaseClass g;
    g.AddGroup(QStringLiteral("/"), QStringLiteral("Words"));
    for (int i = 0; i < groups; ++i) {
        const QString name = QStringLiteral("Word") + QString::number(i);
        g.AddGroup(QStringLiteral("/Words"), name);
        g.SetValue(QStringLiteral("/Words/") + name, QStringLiteral("Pron"), QStringLiteral("h @ l oU"));
    }
    return g.Lines().join(QLatin1Char('\n'));
}

void BM_ParseKeyTree(benchmark::State &state)
{
    const QString text = makeTree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GrabBaseClass g;
        g.LoadFromText(text);
        benchmark::DoNotOptimize(g.Top());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseKeyTree)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

void BM_LookupKeyTree(benchmark::State &state)
{
    GrabBaseClass g;
    g.LoadFromText(makeTree(static_cast<int>(state.range(0))));
    int i = 0;
    for (auto _ : state) {
        const QString path = QStringLiteral("/Words/Word") + QString::number(i++ % state.range(0));
        benchmark::DoNotOptimize(g.GetValue(path, QStringLiteral("Pron")));
    }
}
BENCHMARK(BM_LookupKeyTree)->Arg(16384);

} // namespace
