// A long article list typed into by the real program, which is then killed with SIGKILL: the
// next start has every word typed more than 2 s before the kill, from the recovery journal.

#include "TestSupport.h"

#include "articles/ArticleListFile.h"
#include "platform/os/OsServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

TEST(ArticleListKill, WordsTypedMoreThanTwoSecondsBeforeAKillComeBack)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data/QuillonTech/Lectavox"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(home.filePath(QStringLiteral("config/QuillonTech"))));
    testsupport::writeFile(home.filePath(QStringLiteral("config/QuillonTech/user.reg")),
                           "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n"
                           "\"ML_ListMode\"=\"1\"\r\n\"FirstTimeUser\"=\"0\"\r\n\"CurrentArticleIndex\"=\"3\"\r\n");
    // 300 articles of 20 000 characters: about 12 MB, a list whose typing is journaled.
    QList<ArticleListFile::StoredArticle> stored;
    for (int i = 0; i < 300; ++i) {
        const QString text = QStringLiteral("Article %1 begins. ").arg(i) + QStringLiteral("Some words of the article. ").repeated(740);
        stored.append({QStringLiteral("Article %1").arg(i), QStringLiteral("English (America)"), 1, text.trimmed()});
    }
    const QString list = data + u'/' + os::loginName() + QStringLiteral("_LXExport.txt");
    ASSERT_TRUE(ArticleListFile::Write(list, stored, nullptr));
    const QByteArray before = testsupport::readFile(list);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    const QString typist = testsupport::buildDir() + QStringLiteral("/lectavox_list_typist");

    QProcess typing;
    typing.setProcessEnvironment(env);
    typing.start(typist, {QStringLiteral("type")});
    ASSERT_TRUE(typing.waitForStarted());
    // When each word was typed, then a kill right after a word, 6 s into the typing.
    QList<qint64> typedAt;
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    while (clock.elapsed() < 60000) {
        ASSERT_TRUE(typing.state() == QProcess::Running) << typing.readAllStandardError().toStdString();
        if (!typing.waitForReadyRead(200))
            continue;
        out += typing.readAllStandardOutput();
        for (qsizetype lf; (lf = out.indexOf('\n')) >= 0; out.remove(0, lf + 1))
            if (out.startsWith("typed "))
                typedAt << clock.elapsed();
        if (!typedAt.isEmpty() && typedAt.last() - typedAt.first() >= 6000)
            break;
    }
    ::kill(pid_t(typing.processId()), SIGKILL);
    const qint64 killedAt = clock.elapsed();
    typing.waitForFinished();
    ASSERT_GE(typedAt.size(), 20);
    int safe = 0; // the words typed more than 2 s before the kill
    while (safe < typedAt.size() && typedAt[safe] < killedAt - 2000)
        ++safe;
    ASSERT_GT(safe, 0);
    EXPECT_EQ(testsupport::readFile(list), before) << "typing into a long list does not rewrite it";
    EXPECT_TRUE(QFile::exists(ArticleListFile::JournalPath(list)));

    QProcess again;
    again.setProcessEnvironment(env);
    again.start(typist, {QStringLiteral("print")});
    ASSERT_TRUE(again.waitForFinished(60000));
    const QString text = QString::fromUtf8(again.readAllStandardOutput());
    ASSERT_TRUE(text.startsWith(stored[3].text)) << text.left(80).toStdString();
    QString words;
    for (int i = 1; i <= safe; ++i)
        words += QStringLiteral(" w%1").arg(i);
    EXPECT_TRUE(text.mid(stored[3].text.size()).startsWith(words)) << text.mid(stored[3].text.size()).toStdString() << " | " << safe;
    // The list was written whole at that exit, and the journal went.
    EXPECT_TRUE(ArticleListFile::Read(list).articles.value(3).text.startsWith(stored[3].text + words));
    EXPECT_FALSE(QFile::exists(ArticleListFile::JournalPath(list)));
}
