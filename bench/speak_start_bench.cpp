// The main window with a large article: the time from Speak to the first
// spoken word highlighted (the word is heard then) and to the audio-start
// report, over several runs. Needs a display and a sound server
// (speak_start_bench.sh provides both).
//   lectavox_speak_start_bench [MEGABYTES] [RUNS]

#include "ShownWindow.h"
#include "app/ReaderUnit.h"
#include "app/Reading.h"
#include "articles/MemoListBoxUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 10;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    TForm1 form(QStringList{});
    if (!ShowMainWindow(form))
        return 1;
    QString text;
    const QString sentence = QStringLiteral("The reader speaks every article aloud while the listener follows along. ");
    while (text.size() < qsizetype(mb) * 1000 * 1000)
        text += sentence;
    TMemoEntry *e = form.AddMemo(text, QStringLiteral("Long article"), false, 20, QString());
    if (!e)
        return 1;
    std::vector<double> word, start;
    for (int i = 0; i < runs; ++i) {
        e->Editor()->SetSelStart(0); // so the first word's highlight is a change
        bool highlighted = false;
        auto c = QObject::connect(e->Editor(), &QPlainTextEdit::selectionChanged, [&] {
            if (e->Editor()->SelLength() > 0)
                highlighted = true;
        });
        QElapsedTimer t;
        t.start();
        form.Speaking()->ReadButtonClick();
        double started = -1;
        if (!QTest::qWaitFor(
                [&] {
                    if (started < 0 && form.State == stPlay)
                        started = double(t.nsecsElapsed()) / 1e6;
                    return highlighted;
                },
                10000))
            return 1;
        word.push_back(double(t.nsecsElapsed()) / 1e6);
        start.push_back(started);
        QObject::disconnect(c);
        form.Speaking()->StopBtnClick();
        QTest::qWait(300);
    }
    for (size_t i = 0; i < word.size(); ++i)
        std::printf("run %zu: word %.0f ms, playing %.0f ms\n", i + 1, word[i], start[i]);
    std::sort(word.begin(), word.end());
    std::sort(start.begin(), start.end());
    std::printf("article %d MB (%lld characters), %d runs\n", mb, static_cast<long long>(text.size()), runs);
    std::printf("Speak to first highlighted word: median %.0f ms, worst %.0f ms\n", word[word.size() / 2], word.back());
    std::printf("Speak to playing state:          median %.0f ms, worst %.0f ms\n", start[start.size() / 2], start.back());
    form.ExitLectavoxClick();
    return 0;
}
