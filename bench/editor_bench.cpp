// Loads a large article into the article editor and moves the spoken-word
// highlight through it, the way the speaking commands do (select the word,
// keep it centred), at the start and at the end of the text. Prints the
// times. Needs a display (editor_bench.sh runs it under Xvfb).
//   lectavox_editor_bench [MEGABYTES] [MOVES] [prose|line|word]
// "line" puts the prose on one line, "word" makes it one word of letters only.

#include "articles/MemoEntryUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QString makeText(qsizetype bytes)
{
    static const char *const words[] = {"the", "reader", "speaks", "every", "word", "of", "this", "long",
                                        "article", "aloud", "while", "the", "highlight", "follows", "along",
                                        "https://example.org/page", "quietly"};
    QRandomGenerator rng(11);
    QString t;
    t.reserve(bytes + 64);
    int inLine = 0;
    while (t.size() < bytes) {
        t += QLatin1String(words[rng.bounded(int(std::size(words)))]);
        if (++inLine == 14) {
            t += (rng.bounded(4) == 0) ? QLatin1String(".\n\n") : QLatin1String(".\n");
            inLine = 0;
        } else {
            t += u' ';
        }
    }
    return t;
}

// Moves the highlight word by word from `from`, as the word handler does.
double moveHighlight(TMemoEntry &e, const QString &text, int from, int moves)
{
    QElapsedTimer t;
    t.start();
    int pos = from;
    for (int i = 0; i < moves && pos < text.size(); ++i) {
        qsizetype end = text.indexOf(u' ', pos);
        if (end < 0 || end - pos > 12)
            end = qMin(text.size(), qsizetype(pos) + 12); // one word of no blank: steps of 12
        const int len = int((end < 0 ? text.size() : end) - pos);
        e.Editor()->HighlightWord(pos, len);
        e.Editor()->SetSelStart(pos);
        e.CentreCaretLine();
        if (i % 50 == 0)
            QCoreApplication::processEvents(); // let the window repaint now and then
        pos += len + 1;
    }
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 50;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 10000;
    const QString shape = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("prose");
    QString text = makeText(qsizetype(mb) * 1000 * 1000);
    if (shape == QLatin1String("line"))
        text.replace(u'\n', u' ');
    else if (shape == QLatin1String("word"))
        text.removeIf([](QChar c) { return !c.isLetter(); }); // no break opportunity at all

    TMemoEntry e;
    e.resize(900, 700);
    e.show();
    if (!QTest::qWaitForWindowExposed(&e))
        return 1;
    // The longest time the window waits for the event loop during the load.
    QElapsedTimer gap;
    double longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, double(gap.nsecsElapsed()) / 1e6);
        gap.restart();
    });
    tick.start(5);
    QElapsedTimer t;
    t.start();
    gap.start();
    e.SetText(text);
    e.Editor(); // the editor is made when the article is shown
    while (e.Editor()->Loading())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double load = double(t.nsecsElapsed()) / 1e6;
    longestGap = qMax(longestGap, double(gap.nsecsElapsed()) / 1e6);
    tick.stop();

    const double atStart = moveHighlight(e, text, 0, moves);
    const double atEnd = moveHighlight(e, text, int(text.size() - qMin<qsizetype>(text.size(), moves * 12)), moves);

    t.restart();
    e.Editor()->SetSelStart(int(text.size()) - 5);
    e.Editor()->SetSelText(QStringLiteral("edit "));
    QCoreApplication::processEvents();
    const double edit = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    const QString back = e.Text();
    const double snapshot = double(t.nsecsElapsed()) / 1e6;

    std::printf("text %d MB of %s (%lld characters, %d paragraphs)\n", mb, qPrintable(shape), static_cast<long long>(text.size()),
                e.Editor()->LineCount());
    std::printf("load into the editor: %.0f ms (longest wait for the event loop: %.0f ms)\n", load, longestGap);
    std::printf("highlight %d words at the start: %.0f ms (%.1f us each)\n", moves, atStart, atStart * 1000 / moves);
    std::printf("highlight %d words at the end:   %.0f ms (%.1f us each)\n", moves, atEnd, atEnd * 1000 / moves);
    std::printf("insert a word at the end: %.1f ms\n", edit);
    std::printf("whole text snapshot: %.0f ms (%s)\n", snapshot, back.size() == text.size() + 5 ? "ok" : "MISMATCH");
    return back.size() == text.size() + 5 ? 0 : 1;
}
