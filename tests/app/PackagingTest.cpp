#include "TestSupport.h"
#include "audio/AudioFormats.h"
#include "documents/FileOpenFilterHelper.h"

#include <QMap>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

Outcome run(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
        const QString &folder = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(180000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString sourceDir() { return QDir::cleanPath(QStringLiteral(LECTAVOX_FIXTURES "/../..")); }

// Width and height of a PNG file, from its header.
QSize pngSize(const QString &path)
{
    const QByteArray d = testsupport::readFile(path);
    if (d.size() < 24 || !d.startsWith("\x89PNG"))
        return {};
    auto be32 = [&](int o) { return int(quint8(d[o]) << 24 | quint8(d[o + 1]) << 16 | quint8(d[o + 2]) << 8 | quint8(d[o + 3])); };
    return {be32(16), be32(20)};
}

// The options a text names: "--word", "-word" and "/wordserver".
QSet<QString> optionsIn(QString text)
{
    // The manual's roff: "\-" is a hyphen, "\fB" and the like change the font.
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    QSet<QString> out;
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*[a-z]|/[a-z]+server)\\b"));
    for (auto it = option.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1));
    return out;
}

} // namespace

// The texts that list what the program reads and writes (welcome article, software centre,
// manual page) name every audio format it writes and every kind of document it opens.
TEST(Packaging, EveryListOfFormatsAndDocumentsIsComplete)
{
    QTemporaryDir prefix;
    const Outcome install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), testsupport::buildDir(), QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.code, 0) << install.err.toStdString();
    QStringList formats;
    for (const QString &label : audioformats::Labels())
        formats << label.section(QStringLiteral(" ("), 0, 0).toUpper(); // "M4B (audiobook)": M4B
    // The word each opened extension is listed by.
    const QMap<QString, QString> kinds{{"txt", "text"}, {"doc", "Word"}, {"docx", "Word"}, {"odt", "ODT"}, {"rtf", "RTF"},
                                       {"pdf", "PDF"},  {"html", "HTML"}, {"htm", "HTML"},  {"epub", "EPUB"}};
    QStringList documents;
    static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
    for (const QString &filter : DocumentOpenFilter(QString()).NameFilters())
        for (auto it = extension.globalMatch(filter); it.hasNext();) {
            const QString ext = it.next().captured(1).toLower();
            ASSERT_TRUE(kinds.contains(ext)) << "a new kind of document to list: " << ext.toStdString();
            documents << kinds[ext];
        }
    const QString share = prefix.filePath(QStringLiteral("share/"));
    const QStringList files{share + QStringLiteral("lectavox/LXIntro.chl"),
                            share + QStringLiteral("metainfo/com.quillontech.lectavox.metainfo.xml"),
                            share + QStringLiteral("man/man1/lectavox.1.gz")};
    for (const QString &file : files) {
        const QString text = (file.endsWith(QLatin1String(".gz")) ? run(QStringLiteral("gzip"), {QStringLiteral("-dc"), file}).out
                                                                  : QString::fromUtf8(testsupport::readFile(file)))
                                 .simplified();
        ASSERT_FALSE(text.isEmpty()) << file.toStdString();
        for (const QString &f : formats)
            EXPECT_TRUE(text.toUpper().contains(f)) << file.toStdString() << " lacks " << f.toStdString();
        for (const QString &d : documents)
            EXPECT_TRUE(text.contains(d)) << file.toStdString() << " lacks " << d.toStdString();
    }
}

TEST(Packaging, AnInstallHasTheDesktopFilesAndTheyPassTheirChecks)
{
    QTemporaryDir prefix;
    const Outcome install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), testsupport::buildDir(), QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.code, 0) << install.err.toStdString();
    const QString share = prefix.filePath(QStringLiteral("share/"));
    const QString desktop = share + QStringLiteral("applications/com.quillontech.Lectavox.desktop");
    const Outcome entry = run(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(entry.code, 0) << entry.out.toStdString();
    EXPECT_FALSE(entry.out.contains(QLatin1String("error"))) << entry.out.toStdString();
    // Not even a hint (one main category, so that menus show the program once).
    EXPECT_FALSE(entry.out.contains(QLatin1String("hint"))) << entry.out.toStdString();
    // The software centre's page passes even the pedantic checks, without a remark.
    static const QRegularExpression remark(QStringLiteral("^[EWIP]: "), QRegularExpression::MultilineOption);
    const Outcome meta = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
                                                              share + QStringLiteral("metainfo/com.quillontech.lectavox.metainfo.xml")});
    EXPECT_EQ(meta.code, 0) << meta.out.toStdString();
    EXPECT_FALSE(meta.out.contains(remark)) << meta.out.toStdString();
    const QByteArray plainMeta = testsupport::readFile(share + QStringLiteral("metainfo/com.quillontech.lectavox.metainfo.xml"));
    EXPECT_FALSE(plainMeta.contains("screenshot")) << plainMeta.toStdString();
    // With the address the tests' pictures are published at, the page shows them.
    {
        QTemporaryDir published;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LECTAVOX_SCREENSHOT_URL"), QStringLiteral("https://lectavox.example.org/shots/"));
        env.insert(QStringLiteral("LECTAVOX_HOMEPAGE_URL"), QStringLiteral("https://lectavox.example.org/"));
        ASSERT_EQ(run(QStringLiteral("cmake"), {QStringLiteral("--install"), testsupport::buildDir(), QStringLiteral("--prefix"), published.path()}, env).code, 0);
        const QString file = published.filePath(QStringLiteral("share/metainfo/com.quillontech.lectavox.metainfo.xml"));
        const Outcome shown = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"), file});
        EXPECT_EQ(shown.code, 0) << shown.out.toStdString();
        EXPECT_FALSE(shown.out.contains(remark)) << shown.out.toStdString();
        const QByteArray withShots = testsupport::readFile(file);
        EXPECT_TRUE(withShots.contains("<screenshot type=\"default\">")) << withShots.toStdString();
        EXPECT_TRUE(withShots.contains("<image>https://lectavox.example.org/shots/first-start.png</image>")) << withShots.toStdString();
        EXPECT_TRUE(withShots.contains("<image>https://lectavox.example.org/shots/main-window-de.png</image>")) << withShots.toStdString();
        EXPECT_TRUE(withShots.contains("<url type=\"homepage\">https://lectavox.example.org/</url>")) << withShots.toStdString();
    }

    // The entry opens documents and converts them; the bus starts the installed program.
    const QString text = QString::fromUtf8(testsupport::readFile(desktop));
    EXPECT_TRUE(text.contains(QLatin1String("\nExec=lectavox %F\n")));
    EXPECT_TRUE(text.contains(QLatin1String("Accessibility;")));
    EXPECT_TRUE(text.contains(QLatin1String("\nCategories=Utility;Accessibility;\n"))); // one main category
    for (const char *type : {"text/plain;", "application/pdf;", "application/rtf;", "text/html;",
                             "application/vnd.openxmlformats-officedocument.wordprocessingml.document;"})
        EXPECT_TRUE(text.contains(QLatin1String(type))) << type;
    // Converting from the file manager: each result beside its document, and a notification.
    EXPECT_TRUE(text.contains(QLatin1String("Exec=lectavox --convert --beside-input --notify --format mp3 --keep-going %F")));
    EXPECT_TRUE(text.contains(QLatin1String("Exec=lectavox --speak %F")));
    EXPECT_EQ(testsupport::readFile(share + QStringLiteral("dbus-1/services/com.quillontech.Lectavox.service")),
              "[D-BUS Service]\nName=com.quillontech.Lectavox\nExec=" + prefix.filePath(QStringLiteral("bin/lectavox")).toUtf8() +
                  " -embedding\n");

    // The icon: scalable, and drawn at each size of the theme.
    EXPECT_TRUE(QFileInfo::exists(share + QStringLiteral("icons/hicolor/scalable/apps/com.quillontech.Lectavox.svg")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_EQ(pngSize(share + QStringLiteral("icons/hicolor/%1x%1/apps/com.quillontech.Lectavox.png").arg(size)), QSize(size, size))
            << size;
    // The data files beside the program's share folder, and the manual.
    EXPECT_TRUE(QFileInfo::exists(share + QStringLiteral("lectavox/AudioTest.chl")));
    EXPECT_TRUE(QFileInfo::exists(share + QStringLiteral("man/man1/lectavox.1.gz")));
}

TEST(Packaging, TheHelpAndTheManualNameTheSameOptions)
{
    const Outcome help = run(testsupport::buildDir() + QStringLiteral("/lectavox"), {QStringLiteral("--help")});
    ASSERT_EQ(help.code, 0);
    const QSet<QString> inHelp = optionsIn(help.out);
    const QSet<QString> inManual = optionsIn(QString::fromUtf8(testsupport::readFile(sourceDir() + QStringLiteral("/packaging/lectavox.1"))));
    EXPECT_GE(inHelp.size(), 20);
    QStringList missing, extra;
    for (const QString &o : inHelp)
        if (!inManual.contains(o))
            missing << o;
    for (const QString &o : inManual)
        if (!inHelp.contains(o))
            extra << o;
    EXPECT_TRUE(missing.isEmpty()) << "not in the manual: " << missing.join(u' ').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "not in --help: " << extra.join(u' ').toStdString();
    // Every option the command line takes is in the help.
    for (const char *o : {"--list-voices", "--convert", "--recursive", "--voice-selection", "--keep-going", "--print-text",
                          "--split", "--marker", "--start", "--speak"})
        EXPECT_TRUE(inHelp.contains(QLatin1String(o))) << o;
}

TEST(Packaging, TheDebianPackageWorksWithoutTheBuildFolder)
{
    QTemporaryDir out, root, home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LECTAVOX_BUILD"), testsupport::buildDir());
    const Outcome package = run(sourceDir() + QStringLiteral("/scripts/package"), {out.path()}, env);
    ASSERT_EQ(package.code, 0) << package.err.toStdString();
    const QString deb = package.out.trimmed();
    ASSERT_TRUE(deb.endsWith(QLatin1String(".deb"))) << deb.toStdString();

    const Outcome info = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    ASSERT_EQ(info.code, 0);
    // The libraries the program links, found by the package's tools, and what it loads itself.
    for (const char *dependency : {"libqt6core6", "libqt6widgets6", "libqt6dbus6", "libespeak-ng1", "libflite1", "libpulse0",
                                   "libsoxr0", "libsndfile1", "libtag1v5", "libavcodec", "libzip4", "espeak-ng-data",
                                   "libmp3lame0"})
        EXPECT_TRUE(info.out.contains(QLatin1String(dependency))) << dependency << " in " << info.out.toStdString();
    const Outcome contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    for (const char *file : {"./usr/bin/lectavox", "./usr/share/lectavox/AudioTest.chl", "./usr/share/lectavox/Phoneme.chl", "./usr/share/lectavox/translations/lectavox_de.qm",
                             "./usr/share/applications/com.quillontech.Lectavox.desktop",
                             "./usr/share/metainfo/com.quillontech.lectavox.metainfo.xml", "./usr/share/man/man1/lectavox.1.gz",
                             "./usr/share/doc/lectavox/copyright", "./usr/share/doc/lectavox/changelog.gz",
                             "./usr/share/icons/hicolor/256x256/apps/com.quillontech.Lectavox.png",
                             "./usr/share/dbus-1/services/com.quillontech.Lectavox.service"})
        EXPECT_TRUE(contents.out.contains(QLatin1String(file))) << file;
    // Debian's own check of packages finds nothing to say.
    const Outcome lintian = run(QStringLiteral("lintian"), {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb});
    EXPECT_EQ(lintian.code, 0) << lintian.out.toStdString();
    static const QRegularExpression tag(QStringLiteral("^[EWIP]: "), QRegularExpression::MultilineOption);
    EXPECT_FALSE(lintian.out.contains(tag)) << lintian.out.toStdString();

    // Unpacked into a folder of its own, with a profile of its own, far from the build folder.
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.path()}).code, 0);
    const QString program = root.filePath(QStringLiteral("usr/bin/lectavox"));
    QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    own.insert(QStringLiteral("HOME"), home.path());
    own.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    own.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    own.insert(QStringLiteral("TMPDIR"), home.path());
    const Outcome voices = run(program, {QStringLiteral("--list-voices")}, own, home.path());
    ASSERT_EQ(voices.code, 0) << voices.err.toStdString();
    EXPECT_TRUE(voices.out.contains(QLatin1String("English (America)\teSpeak NG - US English")));
    EXPECT_TRUE(voices.out.contains(QLatin1String("Flite Slt\tFlite - US English")));
    testsupport::writeFile(home.filePath(QStringLiteral("note.txt")), "A note read from the installed program.");
    const Outcome convert = run(program,
                            {QStringLiteral("--convert"), home.filePath(QStringLiteral("note.txt")), QStringLiteral("--format"),
                             QStringLiteral("mp3"), QStringLiteral("--output"), home.path()},
                            own, home.path());
    ASSERT_EQ(convert.code, 0) << convert.err.toStdString();
    EXPECT_TRUE(testsupport::probe(home.filePath(QStringLiteral("note.mp3"))).startsWith(QLatin1String("mp3,")));
    // Its log names where it found its data files: its own share folder.
    const QString log = QString::fromUtf8(testsupport::readFile(home.filePath(QStringLiteral("data/QuillonTech/Lectavox/LectavoxMP3.dbg"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Program folder: ") + root.filePath(QStringLiteral("usr/share/lectavox/"))))
        << log.toStdString();
    EXPECT_FALSE(log.contains(testsupport::buildDir())) << "the installed program used the build folder";
}
