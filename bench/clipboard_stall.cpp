// The main window while another program copies a large text: the longest time its event loop
// waited (a frozen window) from the copy to the new article, and the time to the article.
// The copy is served by lectavox_clipboard_owner. Needs a display (clipboard_stall.sh).
//   lectavox_clipboard_stall OWNER TEXT-FILE

#include "ShownWindow.h"
#include "app/ReaderUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    TForm1 form(QStringList{});
    if (!ShowMainWindow(form))
        return 1;
    form.Preferences()->SetCB_Prompt(false);
    form.Preferences()->SetCB_DfltPromptAction(0);
    form.ToolButton2Click(); // multi-article mode
    const qint64 bytes = QFileInfo(QString::fromLocal8Bit(argv[2])).size();
    const int before = form.MemoList()->Count();

    LoopWatch watch;
    QProcess owner;
    owner.start(QString::fromLocal8Bit(argv[1]), {QString::fromLocal8Bit(argv[2])});
    if (!owner.waitForStarted(10000) || !QTest::qWaitFor([&] { return owner.canReadLine(); }, 20000))
        return 1;
    watch.Start();
    const bool arrived = QTest::qWaitFor([&] { return form.MemoList()->Count() > before; }, 120000);
    const double toArticle = watch.ElapsedMs();
    watch.Stop();
    owner.kill();
    owner.waitForFinished(5000);
    if (!arrived)
        return 1;
    std::printf("%.1f MB copied: new article after %.0f ms, longest wait of the window %.0f ms\n", double(bytes) / 1e6,
                toArticle, watch.LongestMs());
    form.ExitLectavoxClick();
    return 0;
}
