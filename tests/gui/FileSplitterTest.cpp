// The splitter window: its checks keep it open with the reason, Preview announces and writes
// nothing, Split writes the same pieces as "lectavox --split", the fields are kept for the
// next opening, and Cancel stops a long split keeping only complete pieces.

#include "TestSupport.h"

#include "gui/FileSplitterDialog.h"
#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"

#include <QButtonGroup>
#include <QMap>
#include <QLabel>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FileSplitterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = testsupport::freshPreferences();
        previous = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            shown << r.text;
            textsWhenShown = QDir(in.path()).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
            return QuillonTools::DefaultResult(r.buttons);
        });
        QDir().mkpath(out.filePath(QStringLiteral("window")));
        QDir().mkpath(out.filePath(QStringLiteral("command")));
    }
    void TearDown() override { QuillonTools::SetMessagePresenter(previous); }
    std::unique_ptr<TFileSplitterClass_2> open()
    {
        auto d = std::make_unique<TFileSplitterClass_2>(*prefs, in.path());
        d->LoadSettings();
        d->show();
        return d;
    }
    // Fills the window; markers empty means by size.
    static void fill(TFileSplitterClass_2 &d, const QString &input, const QString &output, int kb, const QString &markers)
    {
        d.Edit1->setText(input);
        d.Edit2->setText(output);
        d.Edit4->clear();
        d.SplitMethodGroup->button(markers.isEmpty() ? 0 : 1)->click();
        d.EditN2->setValue(kb);
        d.Edit3->setText(markers);
    }
    static bool done(TFileSplitterClass_2 &d) { return QTest::qWaitFor([&] { return !d.Running(); }, 60000); }
    // The files of a folder with their contents (work files too, with `hidden`).
    static QMap<QString, QByteArray> files(const QString &folder, bool hidden = true)
    {
        QMap<QString, QByteArray> out;
        for (const QString &f : QDir(folder).entryList(hidden ? QDir::Files | QDir::Hidden : QDir::Files))
            out.insert(f, testsupport::readFile(QDir(folder).filePath(f)));
        return out;
    }

    std::unique_ptr<TPreferences> prefs;
    QuillonTools::MessagePresenter previous;
    QStringList shown;
    QStringList textsWhenShown; // the conversion folder's texts when the last message showed
    QTemporaryDir in, out;
};

} // namespace

TEST_F(FileSplitterWindowTest, ChecksKeepTheWindowOpenWithTheReason)
{
    const QString input = in.filePath(QStringLiteral("story.txt"));
    testsupport::writeFile(input, "A sentence. Another one.");
    const QString folder = out.filePath(QStringLiteral("window"));
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("story_001.txt")), "an old piece");
    const struct {
        const char *input, *output, *base, *markers;
        int kb;
        const char *message;
    } cases[] = {
        {"", "window", "", "", 5, "Input File Name is required"},
        {"missing.txt", "window", "", "", 5, "Input File %1 does not exist"},
        {"story.txt", "", "", "", 5, "Output File Directory is required"},
        {"story.txt", "nowhere", "", "", 5, "Output Directory %2 does not exist"},
        {"story.txt", "window", "", "", 0, "Target File Size must be greater than 0"},
        {"story.txt", "window", "", " , ", 5, "Enter one or more strings to split input file by."},
        {"story.txt", "window", "my.story", "", 5, "Base Output Filename contains one or more invalid characters.\n\rThe Filename cannot "
                                                   "contain any of the following characters: /\\?*:\"<>|."},
    };
    auto d = open();
    for (const auto &c : cases) {
        shown.clear();
        const QString inPath = *c.input ? in.filePath(QLatin1String(c.input)) : QString();
        const QString outPath = *c.output ? out.filePath(QLatin1String(c.output)) : QString();
        fill(*d, inPath, outPath, c.kb, QLatin1String(c.markers));
        d->Edit4->setText(QLatin1String(c.base));
        d->SplitButtonClick();
        ASSERT_TRUE(done(*d));
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message).replace(QStringLiteral("%1"), inPath).replace(QStringLiteral("%2"), outPath)})
            << c.message;
        EXPECT_TRUE(d->isVisible());
    }
    // The input as a would-be piece: its own folder, its own name pattern.
    fill(*d, QDir(folder).filePath(QStringLiteral("story_001.txt")), folder, 5, QString());
    d->Edit4->setText(QStringLiteral("story"));
    shown.clear();
    d->SplitButtonClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("would be overwritten"))) << shown[0].toStdString();
    EXPECT_EQ(testsupport::readFile(QDir(folder).filePath(QStringLiteral("story_001.txt"))), QByteArray("an old piece"));
}

// Every field and button of the window has an Alt key of its own.
TEST_F(FileSplitterWindowTest, EveryAltKeyIsTheWindowsOwn)
{
    auto d = open();
    QMap<QChar, QString> owner;
    QStringList texts;
    for (const QAbstractButton *b : d->findChildren<QAbstractButton *>())
        texts << b->text();
    for (const QLabel *l : d->findChildren<QLabel *>())
        texts << l->text();
    for (const QString &t : std::as_const(texts)) {
        const qsizetype at = t.indexOf(u'&');
        if (at < 0 || at + 1 >= t.size())
            continue;
        const QChar key = t[at + 1].toLower();
        EXPECT_FALSE(owner.contains(key)) << "Alt+" << QString(key).toStdString() << ": " << owner.value(key).toStdString() << " and "
                                          << t.toStdString();
        owner.insert(key, t);
    }
    EXPECT_GE(owner.size(), 10);
}

// A document and a text file, by strings and by size: the window's pieces and those of the
// command line are the same files; a preview writes nothing; the fields come back next time.
TEST_F(FileSplitterWindowTest, SplitsLikeTheCommandLineAndKeepsItsFields)
{
    const QString text = in.filePath(QStringLiteral("long story.txt"));
    QByteArray body;
    for (int i = 1; i <= 40; ++i)
        body += "Chapter " + QByteArray::number(i) + "\r\n" + QByteArray("It was a quiet evening and nothing happened. ").repeated(30) + "\r\n";
    testsupport::writeFile(text, body);
    const QString document = in.filePath(QStringLiteral("novel.docx"));
    ASSERT_TRUE(QFile::copy(testsupport::fixture("documents/sample.docx"), document));
    const struct {
        QString input;
        int kb;
        const char *markers;
    } runs[] = {{text, 4, ""}, {text, 5, "Chapter"}, {document, 0, "Mr.,Σε"}};
    for (const auto &r : runs) {
        for (const char *sub : {"window", "command"})
            for (const QString &f : QDir(out.filePath(QLatin1String(sub))).entryList(QDir::Files))
                QFile::remove(QDir(out.filePath(QLatin1String(sub))).filePath(f));
        auto d = open();
        fill(*d, r.input, out.filePath(QStringLiteral("window")), r.kb ? r.kb : 5, QString::fromUtf8(r.markers));
        shown.clear();
        d->PreviewBtnClick();
        ASSERT_TRUE(done(*d));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral(" will be split into "))) << shown[0].toStdString();
        EXPECT_TRUE(files(out.filePath(QStringLiteral("window"))).isEmpty());
        shown.clear();
        d->SplitButtonClick();
        ASSERT_TRUE(done(*d));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral(" was split into "))) << shown[0].toStdString();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(textsWhenShown, QStringList{QStringLiteral("long story.txt")}) << "the document's text is gone by the message";

        QProcess p;
        QStringList args{QStringLiteral("--split"), r.input, QStringLiteral("--output"), out.filePath(QStringLiteral("command"))};
        args << (*r.markers ? QStringLiteral("--marker") : QStringLiteral("--size"))
             << (*r.markers ? QString::fromUtf8(r.markers) : QString::number(r.kb));
        p.start(testsupport::buildDir() + QStringLiteral("/lectavox"), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const auto window = files(out.filePath(QStringLiteral("window")));
        EXPECT_GT(window.size(), 1) << r.markers;
        EXPECT_EQ(window, files(out.filePath(QStringLiteral("command")))) << r.markers;
    }
    // The last split's fields are there when the window opens again.
    auto d = open();
    EXPECT_EQ(d->Edit1->text(), document);
    EXPECT_EQ(d->Edit2->text(), out.filePath(QStringLiteral("window")));
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("Mr.,Σε"));
    EXPECT_EQ(d->SplitMethodGroup->checkedId(), 1);
    EXPECT_EQ(d->Edit4->text(), QStringLiteral("novel"));
    EXPECT_TRUE(QDir(in.path()).entryList({QStringLiteral("*.txt")}).size() == 1) << "no conversion left behind";
}

// Cancel during a long split stops it: the pieces written are complete, the window stays.
TEST_F(FileSplitterWindowTest, CancelStopsALongSplit)
{
    const QString input = in.filePath(QStringLiteral("big.txt"));
    {
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray chapter = "Chapter " + QByteArray("word ").repeated(200);
        for (int i = 0; i < 60000; ++i)
            f.write(chapter);
    }
    auto d = open();
    fill(*d, input, out.filePath(QStringLiteral("window")), 5, QStringLiteral("Chapter"));
    d->SplitButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(out.filePath(QStringLiteral("window"))).isEmpty(QDir::Files); }, 20000));
    d->DoneButton->click();
    ASSERT_TRUE(done(*d));
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Splitting stopped: "))) << shown[0].toStdString();
    const auto written = files(out.filePath(QStringLiteral("window")));
    EXPECT_LT(written.size(), 60000);
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        EXPECT_EQ(it.value(), "Chapter " + QByteArray("word ").repeated(200)) << it.key().toStdString();
}
