// The unattended directory scan's choice of files and its deleting, on real folders.

#include "TestSupport.h"

#include "app/DirectoryScan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeAt(const QString &path, const QByteArray &data, const QDateTime &when)
{
    testsupport::writeFile(path, data);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList names(const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

} // namespace

// A file is taken once it looked the same at two ticks; hidden files, links, other types and
// empty files are never taken; the order is by time (or by name).
TEST(DirectoryScan, ReadyFilesAndTheirOrder)
{
    QTemporaryDir dir;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
    writeAt(dir.filePath(QStringLiteral("b.txt")), "older", t0);
    writeAt(dir.filePath(QStringLiteral("a.txt")), "newer", t0.addSecs(10));
    writeAt(dir.filePath(QStringLiteral("c.pdf")), "a pdf", t0.addSecs(20));
    writeAt(dir.filePath(QStringLiteral(".hidden.txt")), "hidden", t0);
    writeAt(dir.filePath(QStringLiteral("empty.txt")), "", t0);
    writeAt(dir.filePath(QStringLiteral("skip.doc")), "other type", t0);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("link.txt"))));

    DirectoryScan byTime(dir.path(), QStringLiteral("*.txt; *.pdf ;*.TXT"), false);
    EXPECT_EQ(byTime.Ready(), QStringList()) << "first seen: not yet";
    EXPECT_EQ(names(byTime.Ready()), (QStringList{"b.txt", "a.txt", "c.pdf"}));

    DirectoryScan byName(dir.path(), QStringLiteral("*.txt;*.pdf"), true);
    byName.Ready();
    EXPECT_EQ(names(byName.Ready()), (QStringList{"a.txt", "b.txt", "c.pdf"}));

    // A file that is still being written waits; a failed one is not taken again.
    writeAt(dir.filePath(QStringLiteral("a.txt")), "newer and longer", t0.addSecs(30));
    EXPECT_EQ(names(byName.Ready()), (QStringList{"b.txt", "c.pdf"}));
    byName.MarkFailed(dir.filePath(QStringLiteral("b.txt")));
    EXPECT_EQ(names(byName.Ready()), (QStringList{"a.txt", "c.pdf"}));

    DirectoryScan everything(dir.path(), QString(), true);
    everything.Ready();
    EXPECT_EQ(names(everything.Ready()), (QStringList{"a.txt", "b.txt", "c.pdf", "skip.doc"}));
}

// Only a file that was taken and is still what was read is deleted; a failed file never is.
TEST(DirectoryScan, DeletingWhatWasRead)
{
    QTemporaryDir dir, elsewhere;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
    const QString done = dir.filePath(QStringLiteral("done.txt")), changed = dir.filePath(QStringLiteral("changed.txt")),
                  swapped = dir.filePath(QStringLiteral("swapped.txt")), failed = dir.filePath(QStringLiteral("failed.txt"));
    for (const QString &p : {done, changed, swapped, failed})
        writeAt(p, "text", t0);
    DirectoryScan scan(dir.path(), QStringLiteral("*.txt"), true);
    scan.Ready();
    ASSERT_EQ(scan.Ready().size(), 4);
    for (const QString &p : {done, changed, swapped, failed})
        scan.NoteTaken(p);

    EXPECT_EQ(scan.RemoveTaken(done), QString());
    EXPECT_FALSE(QFile::exists(done));

    writeAt(changed, "text that came in while it was read", t0.addSecs(5));
    EXPECT_NE(scan.RemoveTaken(changed), QString());
    EXPECT_TRUE(QFile::exists(changed));

    const QString precious = elsewhere.filePath(QStringLiteral("precious.txt"));
    writeAt(precious, "text", t0);
    ASSERT_TRUE(QFile::remove(swapped));
    ASSERT_TRUE(QFile::link(precious, swapped));
    EXPECT_NE(scan.RemoveTaken(swapped), QString());
    EXPECT_TRUE(QFile::exists(precious));

    scan.MarkFailed(failed);
    EXPECT_NE(scan.RemoveTaken(failed), QString());
    EXPECT_TRUE(QFile::exists(failed));
}
