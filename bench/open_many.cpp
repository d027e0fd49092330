// The main window opening many files at once (as a drop of a whole folder does): the time to
// the last article and the longest wait of the window's event loop meanwhile. Needs a display.
//   lectavox_open_many FILE...

#include "ShownWindow.h"
#include "app/ReaderUnit.h"
#include "articles/MemoListBoxUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    TForm1 form(QStringList{});
    if (!ShowMainWindow(form))
        return 1;
    form.ToolButton2Click(); // multi-article mode
    LoopWatch watch;
    watch.Start();
    form.OpenFiles(files, false);
    if (!QTest::qWaitFor([&] { return !form.OpeningFiles(); }, 600000))
        return 1;
    const double total = watch.ElapsedMs();
    watch.Stop();
    std::printf("%lld files opened: %d articles after %.0f ms (%.1f ms a file), longest wait of the window %.0f ms\n",
                static_cast<long long>(files.size()), form.MemoList()->Count(), total, total / double(files.size()),
                watch.LongestMs());
    form.ExitLectavoxClick();
    return 0;
}
