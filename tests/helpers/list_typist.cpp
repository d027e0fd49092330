// The main window on the stored article list of its XDG folders, for the kill test.
//   list_typist type   — types "w1 w2 w3 …" at the end of the current article, one word every
//                        40 ms, printing "typed N" after each word, until it is killed.
//   list_typist print  — prints the current article's text (UTF-8) and exits normally.

#include "app/ReaderUnit.h"
#include "articles/MemoListBoxUnit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    TForm1 form(QStringList{});
    if (!form.FormCreate())
        return 1;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitFor([&] { return form.Initialized; }, 20000))
        return 1;
    TMemoListBox_2 *list = form.MemoList();
    if (std::strcmp(argv[1], "print") == 0) {
        const QByteArray text = list->CurrentEntry ? list->CurrentEntry->Text().toUtf8() : QByteArray();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
        form.ExitLectavoxClick();
        return 0;
    }
    QTimer typing;
    int words = 0;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        TMemoEntry *e = list->CurrentEntry;
        if (!e)
            return;
        e->Editor()->setFocus();
        e->CaretToEnd();
        QTest::keyClicks(e->Editor(), QStringLiteral(" w%1").arg(++words));
        std::printf("typed %d\n", words);
        std::fflush(stdout);
    });
    typing.start(40);
    return app.exec();
}
