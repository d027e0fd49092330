// The main window's search and replace on large work: Replace All of a common word in one large
// article (two sizes, for linearity), and Find over many articles of 50 KB (a word that is in
// none of them, so the pass goes through every text and title). Prints the times and the longest
// wait of the window's event loop; writes the same texts to `folder` for the peer tools.
//   lectavox_search_bench FOLDER [MEGABYTES] [ARTICLES]

#include "ShownWindow.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ArticleSearch.h"
#include "gui/SearchDialogs.h"
#include "util/QuillonTools.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QString prose(qsizetype characters, quint32 seed)
{
    static const char *const words[] = {"the", "reader", "speaks", "every", "word", "of", "this", "long", "article",
                                        "aloud", "while", "The", "highlight", "follows", "along", "quietly"};
    QRandomGenerator rng(seed);
    QString t;
    t.reserve(characters + 32);
    for (int inLine = 0; t.size() < characters;) {
        t += QLatin1String(words[rng.bounded(int(std::size(words)))]);
        t += ++inLine % 14 == 0 ? QLatin1String(".\n") : QLatin1String(" ");
    }
    return t;
}

// Answers the next search or replace window with `find` (and `replace`), over all articles.
void answer(const QString &find, const QString &replace, bool all)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TLXWideSearchDialog *>(w); d && d->isVisible()) {
                poll->stop();
                poll->deleteLater();
                d->ComboTextToFind->setEditText(find);
                if (d->ComboReplaceWith)
                    d->ComboReplaceWith->setEditText(replace);
                (all ? d->RadioScopeGlobal : d->RadioScopeCurrent)->setChecked(true);
                (d->ReplaceAllButton ? d->ReplaceAllButton : d->OkButton)->click();
                return;
            }
    });
    poll->start(10);
}

bool save(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int mb = argc > 2 ? std::atoi(argv[2]) : 50;
    const int articles = argc > 3 ? std::atoi(argv[3]) : 1000;
    TForm1 form({});
    if (!ShowMainWindow(form))
        return 1;
    // Messages ("not found") are answered at once.
    QuillonTools::SetMessagePresenter([](const QuillonTools::MessageRequest &r) { return QuillonTools::DefaultResult(r.buttons); });
    std::fprintf(stderr, "window shown\n");
    form.ToolButton2Click(); // multi-article mode
    LoopWatch watch;

    // Replace All of "the" (any case) in one article, a quarter of the size and then the whole.
    for (const int size : {mb / 4, mb}) {
        const QString text = prose(qsizetype(size) * 1000 * 1000, 5);
        if (!save(folder + QStringLiteral("/article-%1.txt").arg(size), text))
            return 1;
        TMemoEntry *e = form.AddMemo(text, QStringLiteral("Large"), true, 20, QString());
        QTest::qWaitFor([&] { return !e->Editor()->Loading(); }, 600000);
        form.DisplayArticleHandler(e);
        answer(QStringLiteral("the"), QStringLiteral("THE"), false);
        QElapsedTimer t;
        t.start();
        watch.Start();
        form.Searching()->Replace();
        QTest::qWaitFor([&] { return !form.Searching()->ReplacingAll(); }, 600000);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        watch.Stop();
        const bool ok = !e->Text().contains(QStringLiteral("the"), Qt::CaseSensitive) && e->Text().contains(QStringLiteral("THE"));
        std::printf("replace all of \"the\" in a %d MB article: %.0f ms, longest event-loop wait %.0f ms (budget 200)%s\n", size,
                    ms, watch.LongestMs(), ok ? "" : " WRONG RESULT");
        form.DeleteButtonClick();
        if (!ok)
            return 1;
    }

    // Find over many articles of 50 KB, none holding the word: the whole pass.
    form.mnuDeleteAllArticlesClick();
    QDir().mkpath(folder + QStringLiteral("/articles"));
    for (int i = 0; i < articles; ++i) {
        const QString text = prose(50 * 1000, 100 + i);
        save(folder + QStringLiteral("/articles/%1.txt").arg(i), text);
        form.AddMemo(text, QStringLiteral("Article %1").arg(i), true, 20, QString());
    }
    QTest::qWaitFor([&] { return form.MemoList()->Count() >= articles; }, 600000);
    // The automatic save of the new list (within 2 s of a change) runs before, not during, the
    // search: what is timed is the search.
    QTest::qWait(3000);
    answer(QStringLiteral("zebra"), QString(), true);
    QElapsedTimer t;
    t.start();
    watch.Start();
    form.Searching()->Search();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    watch.Stop();
    std::printf("find over %d articles of 50 KB (not found): %.0f ms (budget 1000), longest event-loop wait %.0f ms\n",
                form.MemoList()->Count(), ms, watch.LongestMs());
    form.ExitLectavoxClick();
    return 0;
}
