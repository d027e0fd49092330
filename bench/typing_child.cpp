// The main window being typed into without pause, new articles now and then, for
// kill_while_typing.sh, which kills it at random moments. Prints "saved N" (N articles)
// each time an automatic save of the article list has completed.
//   lectavox_typing_child

#include "ShownWindow.h"
#include "app/ReaderUnit.h"
#include "articles/MemoListBoxUnit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TForm1 form(QStringList{});
    if (!ShowMainWindow(form))
        return 1;
    form.ToolButton2Click(); // multi-article mode
    TMemoListBox_2 *list = form.MemoList();
    std::printf("started %d\n", int(list->Count()));
    std::fflush(stdout);
    QTimer typing, saves;
    int keys = 0;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        if (++keys % 40 == 0)
            form.AddMemo(QStringLiteral("Article %1 begins.").arg(list->Count() + 1), QString(), true, 20, QString());
        if (TMemoEntry *e = list->CurrentEntry) {
            e->Editor()->setFocus();
            e->CaretToEnd();
            QTest::keyClicks(e->Editor(), QStringLiteral("word "));
        }
    });
    bool pending = false;
    QObject::connect(&saves, &QTimer::timeout, [&] {
        const bool now = list->ExportPending();
        if (pending && !now) {
            std::printf("saved %d\n", int(list->Count()));
            std::fflush(stdout);
        }
        pending = now;
    });
    typing.start(25);
    saves.start(5);
    return app.exec();
}
