// The main window on a large stored article list: the time to a usable window, the time until
// every article is loaded, the peak memory, the longest wait of the event loop while an article
// is typed into, the bytes the program wrote meanwhile, and the time exit takes. Needs a
// display and a stored list in the data folder.
//   lectavox_list_scale ARTICLES SECONDS_OF_TYPING

#include "ShownWindow.h"
#include "app/ReaderUnit.h"
#include "articles/MemoListBoxUnit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// A field of /proc/self/<file> ("VmHWM:", "wchar:") as a number.
qint64 procField(const char *file, const char *field)
{
    QFile f(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int expected = QByteArray(argv[1]).toInt();
    const int seconds = QByteArray(argv[2]).toInt();
    auto window = std::make_unique<TForm1>(QStringList{});
    TForm1 &form = *window;
    if (!ShowMainWindow(form))
        return 1;
    const double usable = double(sinceStart.nsecsElapsed()) / 1e6;
    TMemoListBox_2 *list = form.MemoList();
    // The stored list is read whole while the window starts.
    if (!QTest::qWaitFor([&] { return list->Count() >= expected; }, 600000)) {
        std::printf("only %d of %d articles were loaded\n", list->Count(), expected);
        return 1;
    }
    const double loaded = double(sinceStart.nsecsElapsed()) / 1e6;
    std::printf("%d articles: usable window after %.0f ms, every article loaded after %.0f ms\n", list->Count(), usable, loaded);
    std::fflush(stdout);

    // The article list opened, its last title chosen, and closed again.
    if (auto *box = form.findChild<QComboBox *>(QStringLiteral("ArticleDropDownList"))) {
        QElapsedTimer clock;
        clock.start();
        box->showPopup();
        const double opened = double(clock.nsecsElapsed()) / 1e6;
        QTest::qWait(50);
        clock.restart();
        QTest::keyClick(box->view(), Qt::Key_End);
        QTest::keyClick(box->view(), Qt::Key_Return);
        const double chosen = double(clock.nsecsElapsed()) / 1e6;
        std::printf("article list: opened in %.0f ms, the last article chosen in %.0f ms (%d titles, now at %d)\n", opened, chosen,
                    box->count(), list->Position() + 1);
        std::fflush(stdout);
    }

    // Typing at the end of the current article, one word every 100 ms.
    const qint64 written = procField("io", "wchar:");
    LoopWatch watch;
    watch.Start();
    QTimer typing;
    int words = 0;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        if (TMemoEntry *e = list->CurrentEntry) {
            e->CaretToEnd();
            QTest::keyClicks(e->Editor(), QStringLiteral("word "));
            ++words;
        }
    });
    typing.start(100);
    QTest::qWait(seconds * 1000);
    typing.stop();
    watch.Stop();
    std::printf("typing %d words in %d s: longest wait of the window %.0f ms, %.1f MB written\n", words, seconds, watch.LongestMs(),
                double(procField("io", "wchar:") - written) / 1e6);
    QElapsedTimer exitClock;
    exitClock.start();
    form.ExitLectavoxClick();
    std::printf("exit took %.0f ms; peak memory %.0f MB\n", double(exitClock.nsecsElapsed()) / 1e6,
                double(procField("status", "VmHWM:")) / 1024.0);
    std::fflush(stdout);
    // The window's objects go, as when the program ends.
    exitClock.restart();
    window.reset();
    std::printf("the window's objects went in %.0f ms\n", double(exitClock.nsecsElapsed()) / 1e6);
    return 0;
}
