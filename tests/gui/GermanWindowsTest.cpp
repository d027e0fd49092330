// The windows in German: with the German catalogue loaded before the window is made, no
// caption, label, button, column, tab or list entry of the main window and of any dialog
// still reads in English, and the messages the window shows are German too.

#include "SpeakingFixture.h"

#include "ProgramWindows.h"

#include "app/Translations.h"
#include "util/UtilsClass.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Words of the program's English texts that German does not use.
const QRegularExpression kEnglish(
    QStringLiteral(
        "\\b(the|and|of|to|with|is|are|not|file|files|articles|voice|voices|speak|speaking|options|cancel|open|save|"
        "select|delete|directory|folder|output|browse|edit|clear|enable|disable|default|yes|new|append|settings|"
        "show|hide|use|when|from|this|your|word|words|speed|pitch|volume|title|close|exit|add|remove|convert|"
        "split|search|replace|find|whole|only|current|next|previous|skip|stop|help|about|sample)\\b"),
    QRegularExpression::CaseInsensitiveOption);

// Combo boxes whose entries are data (voices, qualities as stored, keys, rates), not captions.
bool listsData(const QComboBox *c)
{
    static const QStringList data = {
        QStringLiteral("VoiceComboBox"),   QStringLiteral("BaVoiceComboBox"), QStringLiteral("AudioQltyCbx"),
        QStringLiteral("VoiceCaptionCbx"), QStringLiteral("DfltVoiceCB"),     QStringLiteral("cbxTTSWavRate"),
        QStringLiteral("ComboBox1"),       QStringLiteral("ComboBox2"),       QStringLiteral("ComboBox3"),
        QStringLiteral("ComboBox4"),       QStringLiteral("ComboBox5"),       QStringLiteral("ComboTextToFind"),
        QStringLiteral("ComboReplaceWith")};
    return data.contains(c->objectName());
}

// The captions of `root` and its children that still read in English, as "where: text".
QStringList englishIn(QWidget *root)
{
    QStringList found;
    auto check = [&](const QObject *where, const QString &text) {
        const QString plain = QString(text).remove(u'&');
        if (kEnglish.match(plain).hasMatch())
            found << QStringLiteral("%1 (%2): %3")
                         .arg(where->objectName(), QString::fromLatin1(where->metaObject()->className()), plain);
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (w->isWindow())
            check(w, w->windowTitle());
        check(w, w->accessibleName());
        check(w, w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            check(w, l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            check(w, b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            check(w, g->title());
        else if (auto *t = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                check(w, t->tabText(i));
        } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
            for (int i = 0; i < tree->columnCount(); ++i)
                check(w, tree->headerItem()->text(i));
        } else if (auto *c = qobject_cast<QComboBox *>(w); c && !listsData(c)) {
            for (int i = 0; i < c->count(); ++i)
                check(w, c->itemText(i));
        }
    }
    return found;
}

class GermanWindowsTest : public SpeakingFixture {
protected:
    void SetUp() override
    {
        const QString folder = UtilsClass::ProgramFolder() + QStringLiteral("translations/");
        QDir().mkpath(folder);
        QFile::remove(folder + QStringLiteral("lectavox_de.qm"));
        ASSERT_TRUE(QFile::copy(testsupport::buildDir() + QStringLiteral("/translations/lectavox_de.qm"),
                                folder + QStringLiteral("lectavox_de.qm")));
        // As in a German session: the catalogue and the way numbers are written.
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        german = i18n::Install(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_FALSE(german.empty());
        SpeakingFixture::SetUp();
    }
    void TearDown() override
    {
        SpeakingFixture::TearDown();
        german.clear(); // the catalogues leave the application with their translators
        QLocale::setDefault(previousLocale);
    }
    std::vector<std::unique_ptr<QTranslator>> german;
    QLocale previousLocale;
};

} // namespace

TEST_F(GermanWindowsTest, NoWindowReadsInEnglish)
{
    QTemporaryDir work;
    testsupport::WindowInputs inputs;
    const auto windows = testsupport::programWindows(*form, inputs, work.path(), QStringLiteral("Öffnen"));
    QStringList english = englishIn(form.get());
    for (const auto &w : windows)
        english += englishIn(w.get());
    EXPECT_TRUE(english.isEmpty()) << english.join(u'\n').toStdString();

    // A message and the status line.
    form->actions.deleteAllArticles->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Möchten Sie alle Artikel aus Lectavox löschen?"));
    EXPECT_FALSE(kEnglish.match(form->findChild<QLabel *>(QStringLiteral("StatusLine"))->text()).hasMatch());
}

// A mapping file names the items in English, whatever language the menus read in: the German
// window takes its shortcuts, and Shortcut Setup shows the German names but writes the English.
TEST_F(GermanWindowsTest, ShortcutMappingsNameTheItemsInEnglish)
{
    const QString file = UtilsClass::GetDataFolder() + QStringLiteral("KeyMapping.chl");
    testsupport::writeFile(
        file, "<key =ShortCut>\n  <Revision>1.0</Revision>\n"
              "  <key =New Article>\n    <Ctrl>true</Ctrl>\n    <Alt>true</Alt>\n    <KCode>78</KCode>\n  </key >\n"
              "  <key =0.5 seconds>\n    <Ctrl>true</Ctrl>\n    <Alt>true</Alt>\n    <KCode>53</KCode>\n  </key >\n"
              "  <key =Skip Speaking Forward - By Paragraph>\n    <Ctrl>true</Ctrl>\n    <Alt>true</Alt>\n"
              "    <KCode>80</KCode>\n  </key >\n</key >\n");
    restart();
    QAction *newArticle = form->actions.newArticle;
    EXPECT_EQ(newArticle->text(), QStringLiteral("&Neuer Artikel"));
    EXPECT_EQ(newArticle->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    QAction *halfSecond = form->findChild<QMenu *>(QStringLiteral("InsertPause1"))->actions().value(1);
    ASSERT_TRUE(halfSecond);
    EXPECT_EQ(QString(halfSecond->text()).remove(u'&'), QStringLiteral("0,5 Sekunden"));
    EXPECT_EQ(halfSecond->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5));
    QAction *byParagraph = form->actions.skipForwardBy->menu()->actions().value(2);
    ASSERT_TRUE(byParagraph);
    EXPECT_EQ(byParagraph->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));

    QStringList rows;
    whenShown("ShortCutKeyMapping", [&](QDialog *list) {
        auto *tree = list->findChild<QTreeWidget *>(QStringLiteral("ShortcutList"));
        for (QTreeWidgetItem *row : tree->findItems(QStringLiteral("*"), Qt::MatchWildcard))
            rows << row->text(0);
        list->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    form->btnShortCutsClick();
    EXPECT_TRUE(rows.contains(QStringLiteral("Neuer Artikel"))) << rows.join(u',').toStdString();
    const QByteArray written = testsupport::readFile(file);
    EXPECT_TRUE(written.contains("<key =New Article>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<key =0.5 seconds>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<key =Skip Speaking Forward - By Paragraph>")) << written.toStdString();
    EXPECT_FALSE(written.contains("Neuer Artikel")) << written.toStdString();
    restart();
    EXPECT_EQ(form->actions.newArticle->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
}
