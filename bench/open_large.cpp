// The main window opening a very large text file: it becomes an article spoken from the file.
// Prints the longest wait of the window's event loop from the command to the new article, the
// time to the article, and how much the peak memory grew; then how much the memory grows while
// the article is spoken to a WAV file for a while (it should stay flat). Needs a display.
//   lectavox_open_large TEXT-FILE OUTPUT-FOLDER SECONDS

#include "ShownWindow.h"
#include "app/ReaderUnit.h"
#include "app/Reading.h"
#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    TForm1 form(QStringList{});
    if (!ShowMainWindow(form))
        return 1;
    TPreferences *prefs = form.Preferences();
    prefs->SetShowExternalFileDialog(false);
    prefs->SetOUT_Directory(QString::fromLocal8Bit(argv[2]));
    prefs->SetShowOutputDirectoryConfirmation(false);
    prefs->SetOUT_FileFormat(0);
    form.ToolButton2Click(); // multi-article mode
    const long peakBefore = statusKb("VmHWM");

    LoopWatch watch;
    watch.Start();
    form.OpenFiles({QString::fromLocal8Bit(argv[1])}, false);
    if (!QTest::qWaitFor([&] { return !form.OpeningFiles(); }, 120000))
        return 1;
    const double toArticle = watch.ElapsedMs();
    watch.Stop();
    TMemoEntry *e = form.MemoList()->CurrentEntry;
    if (!e || e->ExternalFileName.isEmpty()) {
        std::fprintf(stderr, "the file did not become an external-file article\n");
        return 1;
    }
    std::printf("open: article after %.0f ms, longest wait of the window %.0f ms, peak memory +%ld MB\n", toArticle,
                watch.LongestMs(), (statusKb("VmHWM") - peakBefore) / 1024);

    // Spoken to a file for a while: the resident memory, sampled every half second.
    const long rssBefore = statusKb("VmRSS");
    long rssMax = rssBefore;
    form.Speaking()->ReadToFileButtonClick();
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { rssMax = std::max(rssMax, statusKb("VmRSS")); });
    sample.start(500);
    QTest::qWait(1000 * QByteArray(argv[3]).toInt());
    sample.stop();
    const bool spoke = form.State != stIdle;
    form.Speaking()->StopBtnClick();
    QTest::qWaitFor([&] { return form.State == stIdle; }, 30000);
    std::printf("speaking to a file for %s s: %s, resident memory %ld MB at the start, at most +%ld MB\n", argv[3],
                spoke ? "still running" : "ended early", rssBefore / 1024, (rssMax - rssBefore) / 1024);
    form.ExitLectavoxClick();
    return 0;
}
