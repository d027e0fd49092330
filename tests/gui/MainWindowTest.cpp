#include "SpeakingFixture.h"
#include "TestSupport.h"
#include "gui/MessageCatcher.h"

#include "app/ReaderUnit.h"
#include "gui/Mnemonics.h"
#include "gui/Tray.h"
#include "platform/desktop/ClientMessages.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/os/OsServices.h"
#include "articles/ArticleListFile.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"
#include "settings/QuillonRegistryUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"
#include "app/Translations.h"
#include "gui/AboutDialog.h"
#include "gui/Announcer.h"
#include "gui/StatusLine.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QClipboard>
#include <QToolBar>
#include <QToolButton>
#include <QRadioButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QLabel>
#include <QTextBrowser>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "gui/Announcer.h"
#include "gui/StatusLine.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Dialogs answer at once with the button given; the texts are kept.
struct Answers {
    QStringList texts;
    int answer = QuillonTools::mrOk;
    QuillonTools::MessagePresenter previous;
    Answers()
    {
        previous = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            texts << r.text;
            return answer;
        });
    }
    ~Answers() { QuillonTools::SetMessagePresenter(previous); }
};

std::unique_ptr<TForm1> startWindow(Answers &answers, const QStringList &args = {})
{
    auto form = std::make_unique<TForm1>(args);
    if (!form->FormCreate())
        return nullptr;
    // The window installs its own presenter; the test answers instead.
    answers.previous = QuillonTools::SetMessagePresenter([&answers](const QuillonTools::MessageRequest &r) {
        answers.texts << r.text;
        return answers.answer;
    });
    form->Preferences()->SetPromptOnCloseApp(false);
    form->resize(900, 650);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()) || !QTest::qWaitFor([&] { return form->Initialized; }, 10000))
        return nullptr;
    return form;
}

QStringList titles(const TForm1 &f)
{
    QStringList out;
    for (const TMemoEntry *e : f.MemoList()->Entries())
        out << e->Title;
    return out;
}

// The program's folders for child processes, apart from this test process's.
struct ProgramHome {
    QTemporaryDir home;
    QString path(const char *sub) const { return home.filePath(QLatin1String(sub)); }
    void setUp(QProcess &p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        p.setProcessEnvironment(env);
    }
    bool logHas(const char *text) const
    {
        QFile f(path("data/QuillonTech/Lectavox/LectavoxMP3.dbg"));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
    }
};

} // namespace

TEST(MainWindow, ArticlesLiveThroughARestart)
{
    Answers answers;
    QStringList savedTitles, savedVoices;
    QString savedText;
    {
        auto form = startWindow(answers);
        ASSERT_TRUE(form);
        EXPECT_GT(form->VoiceComboBox->count(), 100);
        ASSERT_EQ(form->MemoList()->Count(), 1); // never an empty list

        // Multi-article mode, then two articles typed in.
        form->ToolButton2Click();
        EXPECT_TRUE(form->ArticleListPanel->isVisible());
        TMemoEntry *first = form->MemoList()->CurrentEntry;
        first->Editor()->setFocus();
        QTest::keyClicks(first->Editor(), QStringLiteral("Morning news from the valley"));
        form->TitleEdit->setFocus();
        form->TitleEdit->selectAll();
        QTest::keyClicks(form->TitleEdit, QStringLiteral("Morning.news/"));
        EXPECT_EQ(form->TitleEdit->text(), QStringLiteral("Morningnews")); // "." and "/" refused
        EXPECT_EQ(first->Title, QStringLiteral("Morningnews"));

        TMemoEntry *second = form->AddMemo(QStringLiteral("Second article text"), QString(), false, 20, QString());
        ASSERT_TRUE(second);
        TMemoEntry *third = form->AddMemo(QStringLiteral("Second article text"), QString(), false, 20, QString());
        ASSERT_TRUE(third);
        EXPECT_EQ(titles(*form), (QStringList{QStringLiteral("Morningnews"), QStringLiteral("Second article text"),
                                               QStringLiteral("Second article text_1")}));
        EXPECT_EQ(form->ArticleDropDownList->count(), 3);
        const int scottish = form->VoiceComboBox->findText(QStringLiteral("English (Scotland) (UK English)"));
        ASSERT_GE(scottish, 0);
        form->VoiceComboBox->setCurrentIndex(scottish);
        form->VoiceComboBoxChange(scottish);
        EXPECT_EQ(third->VoiceName, QStringLiteral("English (Scotland) (UK English)"));

        // Delete the second one through the list.
        form->ArticleDropDownList->setCurrentIndex(1);
        form->ArticleDropDownListChange(1);
        EXPECT_EQ(form->TitleEdit->text(), QStringLiteral("Second article text"));
        form->DeleteButtonClick();
        EXPECT_EQ(titles(*form), (QStringList{QStringLiteral("Morningnews"), QStringLiteral("Second article text_1")}));
        EXPECT_EQ(form->MemoList()->CurrentEntry, third); // the following article took its place

        // A screenshot of the window with two articles, for a look by eye.
        QDir().mkpath(testsupport::buildDir() + QStringLiteral("/test-artifacts"));
        EXPECT_TRUE(form->grab().save(testsupport::buildDir() + QStringLiteral("/test-artifacts/main-window.png")));

        // Closing keeps the program in the tray; restoring shows it again.
        form->Preferences()->SetCloseWindowAction(QStringLiteral("Tray"));
        form->close();
        EXPECT_FALSE(form->isVisible() && !form->isMinimized());
        EXPECT_FALSE(form->ShuttingDown);
        form->AppRestore();
        EXPECT_TRUE(form->isVisible());

        savedTitles = titles(*form);
        for (const TMemoEntry *e : form->MemoList()->Entries())
            savedVoices << e->VoiceName;
        savedText = first->Text();
        form->ExitLectavoxClick();
        EXPECT_TRUE(form->ShuttingDown);
    }
    // The next start finds the same articles, titles, voices and current article.
    auto again = startWindow(answers);
    ASSERT_TRUE(again);
    EXPECT_EQ(titles(*again), savedTitles);
    QStringList voices;
    for (const TMemoEntry *e : again->MemoList()->Entries())
        voices << e->VoiceName;
    EXPECT_EQ(voices, savedVoices);
    EXPECT_EQ(again->MemoList()->Entry(0)->Text(), savedText);
    EXPECT_EQ(again->MemoList()->Position(), 1);
    EXPECT_EQ(again->TitleEdit->text(), QStringLiteral("Second article text_1"));
    EXPECT_TRUE(again->ArticleListPanel->isVisible());

    // Single-article mode keeps only the shown article.
    answers.answer = QuillonTools::mrOk;
    again->ToolButton1Click();
    EXPECT_EQ(titles(*again), QStringList{QStringLiteral("Second article text_1")});
    EXPECT_FALSE(again->ArticleListPanel->isVisible());
    EXPECT_TRUE(answers.texts.last().startsWith(QStringLiteral("Switching to Single-Article mode")));
    again->ExitLectavoxClick();
}

TEST(MainWindow, ASecondStartBringsTheFirstWindowForward)
{
    // The two programs have folders of their own, apart from this process's.
    ProgramHome home;
    auto logHas = [&](const char *text) { return home.logHas(text); };
    const QString program = testsupport::buildDir() + QStringLiteral("/lectavox");
    QProcess first;
    home.setUp(first);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer t;
    t.start();
    while (!logHas("Exiting FormShow") && t.elapsed() < 30000)
        QThread::msleep(50);
    ASSERT_TRUE(logHas("Exiting FormShow"));

    QProcess second;
    home.setUp(second);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return logHas("Restore requested by a second start"); }, 5000));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(logHas("MemoList - Export"));
    // A first start shows the introduction, stored at exit like any article.
    const QStringList lists = QDir(home.path("data/QuillonTech/Lectavox"))
                                  .entryList({QStringLiteral("*LXExport.txt")}, QDir::Files);
    ASSERT_EQ(lists.size(), 1);
    const ArticleListFile::ReadResult stored =
        ArticleListFile::Read(home.path("data/QuillonTech/Lectavox/") + lists[0]);
    ASSERT_EQ(stored.articles.size(), 1);
    EXPECT_EQ(stored.articles[0].title, QStringLiteral("Welcome to Lectavox"));
    EXPECT_TRUE(stored.articles[0].text.startsWith(QStringLiteral("Welcome to Lectavox.\n\nLectavox reads")));
    EXPECT_FALSE(stored.articles[0].voice.isEmpty());
}

TEST(MainWindow, LostOrDamagedSettingsNeverCostTheArticles)
{
    Answers answers;
    // Three articles saved in multi-article mode.
    {
        auto form = startWindow(answers);
        ASSERT_TRUE(form);
        form->ToolButton2Click();
        form->MemoList()->CurrentEntry->SetText(QStringLiteral("First kept"));
        form->AddMemo(QStringLiteral("Second kept"), QString(), false, 20, QString());
        form->AddMemo(QStringLiteral("Third kept"), QString(), false, 20, QString());
        form->ExitLectavoxClick();
    }
    const QString settings = reg::CurrentUser().FilePath();
    const struct {
        const char *what;
        QByteArray settings; // empty: no settings file at all
    } cases[] = {{"settings file deleted", {}},
                 {"settings file damaged", "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\r\n\"broken"},
                 {"settings in single-article mode",
                  "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n\"ML_ListMode\"=\"0\"\r\n"
                  "\"FirstTimeUser\"=\"false\"\r\n"}};
    for (const auto &c : cases) {
        QFile::remove(settings);
        if (!c.settings.isEmpty())
            testsupport::writeFile(settings, c.settings);
        reg::CurrentUser().Reload();
        auto form = startWindow(answers);
        ASSERT_TRUE(form) << c.what;
        QStringList texts;
        for (const TMemoEntry *e : form->MemoList()->Entries())
            texts << e->Text();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("First kept"), QStringLiteral("Second kept"), QStringLiteral("Third kept")}))
            << c.what;
        EXPECT_TRUE(form->MemoList()->MultiArticle) << c.what;
        form->ExitLectavoxClick();
    }
}

TEST(MainWindow, OneUserHasOneRunningProgramOnEveryDisplay)
{
    // A start on a second display finds the program of the first (one article list per user).
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":31");
    desktop::SingleInstance first(QStringLiteral("lectavox-display-test"));
    ASSERT_TRUE(first.Claim());
    bool restored = false;
    QObject::connect(&first, &desktop::SingleInstance::restoreRequested, [&] { restored = true; });
    qputenv("DISPLAY", ":32");
    desktop::SingleInstance second(QStringLiteral("lectavox-display-test"));
    EXPECT_FALSE(second.Claim());
    qputenv("DISPLAY", display);
    // The request is handled when this thread's event loop runs again, however busy the
    // machine is: the wait ends as soon as it is.
    EXPECT_TRUE(QTest::qWaitFor([&] { return restored; }, 60000));
}

TEST(MainWindow, ATerminationWhileAStartUpMessageWaitsRunsTheShutdown)
{
    ProgramHome home;
    // A damaged list makes the start-up stop at a message.
    const QString list = home.path("data/QuillonTech/Lectavox/") + os::loginName() + QStringLiteral("_LXExport.txt");
    testsupport::writeFile(list, QByteArray("Not a list, but somebody's notes.\n").repeated(20));
    QProcess p;
    home.setUp(p);
    p.start(testsupport::buildDir() + QStringLiteral("/lectavox"), {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.logHas("Article Import Exception"); }, 30000));
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(home.logHas("Termination requested"));
    EXPECT_TRUE(home.logHas("MemoList - Export"));
    // The notes were kept aside, not overwritten.
    EXPECT_EQ(QDir(home.path("data/QuillonTech/Lectavox")).entryList({QStringLiteral("*.unreadable-*")}).size(), 1);
}

TEST(MainWindow, EveryControlHasANameAndItsLabel)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    form->ToolButton2Click(); // multi-article mode: the article list shows
    TMemoEntry *e = form->MemoList()->CurrentEntry;
    ASSERT_TRUE(e);
    e->Title = QStringLiteral("Morning news");
    form->DisplayArticleHandler(e);
    const struct {
        const char *object, *name;
        QAccessible::Role role;
        const char *label; // the label's text, when a label names the control
    } controls[] = {
        {"TitleEdit", "Title", QAccessible::EditableText, "Title:"},
        // A list box's name on this desktop is its value; its label names it by relation.
        {"VoiceComboBox", nullptr, QAccessible::ComboBox, "Voice:"},
        {"ArticleDropDownList", nullptr, QAccessible::ComboBox, "Article List:"},
        {"SpeedTrackBar", "Speed", QAccessible::Slider, "Speed:"},
        {"PitchTrackBar", "Pitch", QAccessible::Slider, "Pitch:"},
        {"WaveVolumeTrackBar", "Volume", QAccessible::Slider, "Volume:"},
        {"ReadButton", "Speak the current article", QAccessible::Button, nullptr},
        {"ReadToFileButton", "Speak the current article to a file", QAccessible::Button, nullptr},
        {"SpeakToolButton", "Speak all articles", QAccessible::Button, nullptr},
        {"ProgressGauge", "Reading progress", QAccessible::ProgressBar, nullptr},
    };
    for (const auto &c : controls) {
        QWidget *w = form->findChild<QWidget *>(QLatin1String(c.object));
        ASSERT_TRUE(w) << c.object;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(a) << c.object;
        if (c.name) {
            EXPECT_EQ(a->text(QAccessible::Name), QLatin1String(c.name)) << c.object;
        }
        EXPECT_EQ(a->role(), c.role) << c.object;
        if (c.label) {
            QStringList labels;
            for (const auto &[other, relation] : a->relations(QAccessible::Label))
                labels << other->text(QAccessible::Name);
            EXPECT_TRUE(labels.contains(QLatin1String(c.label))) << c.object << " " << labels.join(u',').toStdString();
        }
    }
    // The editor is named after its article; a bar says its value in words.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(e->Editor())->text(QAccessible::Name), QStringLiteral("Article: Morning news"));
    auto *speed = form->findChild<QSlider *>(QStringLiteral("SpeedTrackBar"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(speed)->text(QAccessible::Description),
              QStringLiteral("Speed %1 of 10").arg(speed->value())); // from the start, not only after a move
    speed->setValue(3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(speed)->text(QAccessible::Description), QStringLiteral("Speed 3 of 10"));
    // Tab goes from field to field, never to the toolbar (its commands have menu items and shortcuts).
    for (QToolButton *b : form->findChild<QToolBar *>(QStringLiteral("ToolBar1"))->findChildren<QToolButton *>())
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
    // In the text, Tab is a tab; Ctrl+Tab and Ctrl+Shift+Tab leave the editor.
    ASSERT_TRUE(testsupport::activate(form.get()));
    e->SetText(QStringLiteral("ab"));
    e->Editor()->setFocus();
    e->Editor()->SetSelStart(1);
    QTest::keyClick(e->Editor(), Qt::Key_Tab);
    EXPECT_EQ(e->Text(), QStringLiteral("a\tb"));
    QTest::keyClick(e->Editor(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), e->Editor());
    e->Editor()->setFocus();
    QTest::keyClick(e->Editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), e->Editor());
    EXPECT_EQ(e->Text(), QStringLiteral("a\tb"));
    // Shift+F10 opens the article's context menu with its first command ready; F10 the menu bar.
    e->Editor()->setFocus();
    QTest::keyClick(e->Editor(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->PopupMenu1->isVisible(); }, 2000));
    ASSERT_TRUE(form->PopupMenu1->activeAction());
    EXPECT_EQ(form->PopupMenu1->activeAction()->objectName(), QStringLiteral("NewArticle1"));
    form->PopupMenu1->close();
    QTest::keyClick(e->Editor(), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->menuBar()->activeAction() != nullptr; }, 2000));
    form->ExitLectavoxClick();
}

// Files an earlier run could not delete are deleted at the next start, but only in the folders
// the program writes its own files to, whatever the list names.
TEST(MainWindow, TheStartUpCleanUpDeletesOnlyInItsOwnFolders)
{
    const QString data = UtilsClass::GetDataFolder();
    QTemporaryDir elsewhere;
    const QString inData = data + QStringLiteral("/left over.tmp");
    const QString inTemp = QDir::tempPath() + QStringLiteral("/lectavox-left-over-%1.tmp").arg(QCoreApplication::applicationPid());
    const QString outside = elsewhere.filePath(QStringLiteral("notes.txt"));
    const QString linkInData = data + QStringLiteral("/link to notes");
    for (const QString &f : {inData, inTemp, outside})
        testsupport::writeFile(f, "x");
    ASSERT_TRUE(QFile::link(outside, linkInData));
    {
        TPrefStringList list(QStringLiteral("Lectavox"), QStringLiteral("CleanUpList"));
        for (const QString &f : {inData, inTemp, outside, linkInData, elsewhere.filePath(QStringLiteral("sub/.."))})
            list.Add(f);
    }
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    EXPECT_FALSE(QFile::exists(inData));
    EXPECT_FALSE(QFile::exists(inTemp));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFileInfo(linkInData).isSymLink()); // a link is never followed nor removed
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir());
    EXPECT_EQ(TPrefStringList(QStringLiteral("Lectavox"), QStringLiteral("CleanUpList")).Count(), 0);
    QFile::remove(linkInData);
    form->ExitLectavoxClick();
}

// Every shown item of every menu has an Alt key of its own in that menu.
void checkAltKeys(TForm1 *form)
{
    auto check = [](const QList<QAction *> &actions, const QString &where) {
        QHash<QChar, QString> taken;
        for (QAction *a : actions) {
            if (a->isSeparator() || !a->isVisible()) // a hidden item cannot be chosen
                continue;
            const QChar m = gui::MnemonicOf(a->text());
            EXPECT_FALSE(m.isNull()) << where.toStdString() << ": " << a->text().toStdString();
            if (m.isNull())
                continue;
            EXPECT_FALSE(taken.contains(m)) << where.toStdString() << ": " << a->text().toStdString() << " and "
                                            << taken.value(m).toStdString();
            taken.insert(m, a->text());
        }
    };
    check(form->menuBar()->actions(), QStringLiteral("menu bar"));
    int menus = 0;
    for (QMenu *menu : form->findChildren<QMenu *>()) {
        // The voices of "Insert Voice Change" outnumber the letters; that list is searched by typing.
        if (menu->objectName() == QLatin1String("InsertVoiceChange1"))
            continue;
        check(menu->actions(), menu->title().isEmpty() ? menu->objectName() : menu->title());
        ++menus;
    }
    EXPECT_GE(menus, 10); // the menus of the bar, their submenus and the article's context menu
}

TEST(MainWindow, EveryMenuItemHasAnAltKeyOfItsOwn)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    checkAltKeys(form.get());
    form->ExitLectavoxClick();
}

// Screen readers hear news wherever the focus is: an error told by a sound instead of a box,
// and messages of the status line; nothing when the option is off.
TEST(MainWindow, ErrorsWithoutABoxAndStatusMessagesAreToldToScreenReaders)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    auto *out = form->findChild<Announcer *>();
    ASSERT_TRUE(out);
    QSignalSpy said(out, &Announcer::presented);
    form->Preferences()->Switches.PlaySoundOnError = true;
    form->ShowUserMessage(QStringLiteral("The disk is full"), QuillonTools::mtError);
    form->StatusPanel0->Announce(QStringLiteral("Options saved"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 5000));
    EXPECT_EQ(said.first().first().toString(), QStringLiteral("The disk is full. Options saved"));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString(); // no box

    QAction *option = form->actions.announceEvents;
    ASSERT_TRUE(option->isChecked());
    option->trigger();
    EXPECT_FALSE(form->Preferences()->AnnounceToScreenReaders());
    form->ShowUserMessage(QStringLiteral("Another error"), QuillonTools::mtError);
    QTest::qWait(Announcer::kQuietMs + 300);
    EXPECT_EQ(said.size(), 1);
    option->trigger();
    form->ExitLectavoxClick();
}

// No menu that can never open, and the tray's About opens About.
TEST(MainWindow, NoMenuOrTrayItemThatDoesNothing)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    for (QAction *top : form->menuBar()->actions()) {
        if (top->isSeparator())
            continue;
        EXPECT_TRUE(top->isEnabled()) << top->text().toStdString();
        ASSERT_TRUE(top->menu()) << top->text().toStdString();
        EXPECT_FALSE(top->menu()->actions().isEmpty()) << top->text().toStdString();
    }
    QAction *about = form->actions.trayAbout;
    ASSERT_TRUE(form->SystemTray->Menu()->actions().contains(about));
    EXPECT_TRUE(about->isEnabled());
    QString opened;
    QTimer::singleShot(0, form.get(), [&opened] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = w->metaObject()->className();
            w->close();
        }
    });
    about->trigger();
    EXPECT_EQ(opened, QStringLiteral("TAboutForm"));
    form->ExitLectavoxClick();
}

// A message box belongs to the window that asks (not a window of its own for the taskbar and
// the window manager), else to the active window.
TEST(MainWindow, MessageBoxesBelongToTheirWindow)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    const QuillonTools::MessagePresenter tests = QuillonTools::SetMessagePresenter(answers.previous); // the real boxes
    QDialog asking(form.get());
    asking.show();
    auto ownerOfNextBox = [](std::function<void()> ask) {
        QWidget *owner = reinterpret_cast<QWidget *>(1);
        QTimer::singleShot(0, [&owner] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                owner = box->parentWidget();
                box->close();
            }
        });
        ask();
        return owner;
    };
    EXPECT_EQ(ownerOfNextBox([&] {
                  QuillonTools::MessageDialog(QStringLiteral("From a dialog"), QStringLiteral("Lectavox"),
                                              QuillonTools::mtInformation, QuillonTools::btn(QuillonTools::mbOK), &asking);
              }),
              &asking);
    asking.hide();
    ASSERT_TRUE(testsupport::activate(form.get()));
    EXPECT_EQ(ownerOfNextBox([&] { form->ShowUserMessage(QStringLiteral("From the window"), QuillonTools::mtInformation); }),
              form.get());
    QuillonTools::SetMessagePresenter(tests);
    form->ExitLectavoxClick();
}

TEST(MainWindow, EditingCommandsAndTheirRefusals)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    TMemoEntry *e = form->MemoList()->CurrentEntry;
    ASSERT_TRUE(e);
    e->SetText(QStringLiteral("Hello world"));
    e->Editor()->Select(5, 1);
    form->InsertPause(QStringLiteral("0.5"));
    EXPECT_EQ(e->Text(), QStringLiteral("Hello {{Pause=0.5}} world"));
    // An external-file article takes no insertions.
    e->ExternalFileName = QStringLiteral("/tmp/book.pdf");
    e->Editor()->SetSelStart(0);
    form->InsertPause(QStringLiteral("1"));
    EXPECT_EQ(e->Text(), QStringLiteral("Hello {{Pause=0.5}} world"));
    e->ExternalFileName.clear();

    // The user-defined pause: a bad value is refused and the dialog stays open.
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        auto *edit = d->findChild<QLineEdit *>();
        auto *ok = d->findChild<QDialogButtonBox *>()->buttons().value(0);
        for (const char *typed : {"abc", "0", "1.5"}) {
            edit->setText(QLatin1String(typed));
            ok->click();
            seen << (d->isVisible() ? answers.texts.last() : QStringLiteral("closed"));
        }
    });
    EXPECT_EQ(form->UserDefinedPause(), QStringLiteral("1.5"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("abc is not a valid number"), QStringLiteral("Pause value must be greater than 0"),
                                 QStringLiteral("closed")}));
    EXPECT_EQ(form->Preferences()->UserDefinedPause(), QStringLiteral("1.5"));

    // Character codes: the code page bytes in rows of 40, the UTF-16 units in rows of 22.
    EXPECT_EQ(TForm1::CharacterCodes(QStringLiteral("A\u00e9")), QStringLiteral("Ansi: 41,E9\r\n\r\nUnicode: 0041,00E9"));
    EXPECT_EQ(TForm1::CharacterCodes(QStringLiteral("\u0416")), QStringLiteral("Unicode: 0416"));
    const QString codes = TForm1::CharacterCodes(QString(45, u'a'));
    EXPECT_TRUE(codes.startsWith(QStringLiteral("Ansi: 61") + QStringLiteral(",61").repeated(39) + QStringLiteral(",\r\n61,")));
    EXPECT_TRUE(codes.contains(QStringLiteral("Unicode: 0061") + QStringLiteral(",0061").repeated(21) + QStringLiteral(",\r\n0061")));

    // Deleting all articles asks first and leaves one empty article.
    form->AddMemo(QStringLiteral("Another"), QString(), false, 20, QString());
    answers.answer = QuillonTools::mrNo;
    form->mnuDeleteAllArticlesClick();
    EXPECT_EQ(form->MemoList()->Count(), form->Preferences()->MultipleArticleMode() ? 2 : 1);
    answers.answer = QuillonTools::mrYes;
    form->mnuDeleteAllArticlesClick();
    EXPECT_EQ(answers.texts.last(), QStringLiteral("Would you like to delete all articles from Lectavox ?"));
    ASSERT_EQ(form->MemoList()->Count(), 1);
    EXPECT_EQ(form->MemoList()->Entry(0)->TextLength(), 0);
    form->ExitLectavoxClick();
}

TEST(MainWindow, PasteFollowsTheFocusAndTheClipboard)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    ASSERT_TRUE(testsupport::activate(form.get()));
    TMemoEntry *e = form->MemoList()->CurrentEntry;
    ASSERT_TRUE(e);
    QAction *paste = form->actions.paste;
    auto *button = form->findChild<QToolButton *>(QStringLiteral("PasteButton"));
    e->SetText(QStringLiteral("Hello world"));
    QGuiApplication::clipboard()->setText(QStringLiteral("big"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 2000));

    // In the editor: the clipboard's text replaces the selection.
    e->Editor()->setFocus();
    e->Editor()->Select(6, 5);
    EXPECT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(e->Text(), QStringLiteral("Hello big"));
    // In the title box: it becomes part of the title.
    form->TitleEdit->setFocus();
    form->TitleEdit->setText(QStringLiteral("A "));
    form->TitleEdit->end(false);
    EXPECT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(e->Title, QStringLiteral("A big"));
    // Elsewhere the Edit menu's Paste has nothing to paste into; the toolbar's pastes into the article.
    form->VoiceComboBox->setFocus();
    EXPECT_FALSE(paste->isEnabled());
    e->Editor()->SetSelStart(0);
    button->click();
    EXPECT_EQ(e->Text(), QStringLiteral("bigHello big"));
    // A locked article and an empty clipboard take no paste.
    e->Editor()->setFocus();
    e->Locked = true;
    form->VoiceComboBox->setFocus();
    e->Editor()->setFocus();
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    e->Locked = false;
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isEnabled(); }, 2000));
    EXPECT_FALSE(paste->isEnabled());
    form->ExitLectavoxClick();
}

TEST(MainWindow, AutomaticStartAndTheHandleArgument)
{
    QWidget client;
    client.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&client));
    MessageCatcher catcher;
    QCoreApplication::instance()->installNativeEventFilter(&catcher);

    struct Case {
        QStringList args;
        bool hidden;
        const char *afterStart; // a log line the start must write
        bool messageExpected;
    } cases[] = {
        {{QStringLiteral("-auto"), QStringLiteral("-handle=%1").arg(client.winId())}, true,
         "posting server initialized message to window", true},
        {{QStringLiteral("-auto"), QStringLiteral("-handle=abc")}, true, "Automation server initialized", false},
        {{QStringLiteral("-auto"), QStringLiteral("-handle=99999999")}, true, "did not take the message", false},
        {{QStringLiteral("-AUTO")}, false, "Exiting FormShow", false}, // the comparison is case-sensitive
    };
    for (const Case &c : cases) {
        catcher.received.clear();
        ProgramHome home;
        auto logHas = [&](const char *text) { return home.logHas(text); };
        QProcess p;
        home.setUp(p);
        p.start(testsupport::buildDir() + QStringLiteral("/lectavox"), c.args);
        ASSERT_TRUE(p.waitForStarted());
        EXPECT_TRUE(QTest::qWaitFor([&] { return logHas(c.afterStart); }, 20000)) << c.args.join(u' ').toStdString();
        EXPECT_EQ(logHas("Minimizing ..."), c.hidden) << c.args.join(u' ').toStdString();
        if (c.messageExpected)
            EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.messages().contains(0x8194u); }, 5000));
        else
            EXPECT_FALSE(catcher.messages().contains(0x8194u));
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    }
    QCoreApplication::instance()->removeNativeEventFilter(&catcher);
}

TEST(MainWindow, FirstStartTakesAVoiceOfTheUsersLanguage)
{
    const struct {
        const char *lang, *voice;
    } cases[] = {{"de_DE.UTF-8", "Default Voice: German (German)"},
                 {"en_GB.UTF-8", "Default Voice: English (Great Britain)"},
                 {"C.UTF-8", "Default Voice: English (America)"}};
    for (const auto &c : cases) {
        ProgramHome home;
        QProcess p;
        home.setUp(p);
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
        env.insert(QStringLiteral("LC_ALL"), QLatin1String(c.lang));
        p.setProcessEnvironment(env);
        p.start(testsupport::buildDir() + QStringLiteral("/lectavox"), {});
        ASSERT_TRUE(p.waitForStarted());
        EXPECT_TRUE(QTest::qWaitFor([&] { return home.logHas("Exiting FormShow"); }, 20000)) << c.lang;
        EXPECT_TRUE(home.logHas(c.voice)) << c.lang;
        // German windows take the program's German catalogue.
        EXPECT_EQ(home.logHas("Translation loaded: ") && home.logHas("lectavox_de.qm"), QByteArray(c.lang).startsWith("de_"))
            << c.lang;
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(15000));
    }
}

TEST(MainWindow, VoiceControlsFollowTheArticlesVoice)
{
    Answers answers;
    // A start after the first one (the voice's values are stored at exit, its range is not).
    {
        auto first = startWindow(answers);
        ASSERT_TRUE(first);
        first->ExitLectavoxClick();
    }
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    auto *speed = form->findChild<QSlider *>(QStringLiteral("SpeedTrackBar"));
    auto *speedValue = form->findChild<QLabel *>(QStringLiteral("SpeedValueLabel"));
    ASSERT_TRUE(form->CurrentVoice);
    TVoiceEntry *v = form->CurrentVoice;
    // The bar shows the voice's own range (the steps it honours) and value.
    EXPECT_TRUE(speed->isVisibleTo(form.get()));
    EXPECT_EQ(v->SpeedMin, -10);
    EXPECT_EQ(v->SpeedMax, 10);
    EXPECT_EQ(speed->minimum(), v->SpeedMin);
    EXPECT_EQ(speed->maximum(), v->SpeedMax);
    EXPECT_EQ(speed->value(), v->Speed);
    EXPECT_EQ(speedValue->text(), QString::number(v->Speed));
    // Moving it changes the voice; the menu steps it; Reset goes back to the default.
    speed->setValue(v->SpeedMin + 1);
    EXPECT_EQ(v->Speed, v->SpeedMin + 1);
    EXPECT_EQ(speedValue->text(), QString::number(v->SpeedMin + 1));
    form->actions.incSpeed->trigger();
    EXPECT_GT(v->Speed, v->SpeedMin + 1);
    EXPECT_EQ(speed->value(), v->Speed);
    // The pitch bar likewise, moved by its keys.
    auto *pitch = form->findChild<QSlider *>(QStringLiteral("PitchTrackBar"));
    EXPECT_EQ(pitch->minimum(), -10);
    EXPECT_EQ(pitch->maximum(), 10);
    EXPECT_EQ(pitch->value(), v->Pitch);
    const int pitchBefore = v->Pitch;
    QTest::keyClick(pitch, Qt::Key_Right);
    EXPECT_EQ(v->Pitch, pitchBefore + 1);
    form->actions.resetPitchSpeed->trigger();
    EXPECT_EQ(v->Speed, v->SpeedDefault);
    EXPECT_EQ(v->Pitch, v->PitchDefault);
    // Another voice chosen with the arrow keys: the first use of a voice keeps the window
    // waiting while its ranges are found, and the keys still go to the list afterwards.
    auto *voices = form->findChild<QComboBox *>(QStringLiteral("VoiceComboBox"));
    ASSERT_TRUE(testsupport::activate(form.get()));
    voices->setFocus();
    const int before = voices->currentIndex();
    QTest::keyClick(voices, before + 1 < voices->count() ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(voices->currentIndex(), before);
    EXPECT_NE(form->CurrentVoice, v);
    EXPECT_EQ(QApplication::focusWidget(), voices);
    form->ExitLectavoxClick();
}

TEST(MainWindow, AFirstStartOpensLargeWithTheTextInFocus)
{
    Answers answers;
    TForm1 form{QStringList{}};
    ASSERT_TRUE(form.FormCreate());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Initialized; }, 10000));
    form.activateWindow();
    QTest::qWait(100); // the window manager's placement

    // Two thirds of the screen's free area, centred.
    const QRect free = form.screen()->availableGeometry();
    EXPECT_NEAR(form.width(), free.width() * 2 / 3, 2);
    EXPECT_NEAR(form.height(), free.height() * 2 / 3, 2);
    EXPECT_NEAR(form.frameGeometry().center().x(), free.center().x(), 40);
    // The welcome text shows in an editor that takes the free space and has the focus.
    TMemoEntry *e = form.MemoList()->CurrentEntry;
    ASSERT_TRUE(e);
    const int line = e->Editor()->fontMetrics().lineSpacing();
    EXPECT_GT(e->Editor()->height(), form.height() / 2);
    EXPECT_EQ(QApplication::focusWidget(), e->Editor());
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_FALSE(form.SystemTray->Icon()->icon().isNull());
    QDir().mkpath(testsupport::buildDir() + QStringLiteral("/test-artifacts"));
    EXPECT_TRUE(form.grab().save(testsupport::buildDir() + QStringLiteral("/test-artifacts/first-start.png")));

    // At the smallest size the editor still shows several lines.
    form.resize(1, 1);
    QTest::qWait(50);
    EXPECT_GE(e->Editor()->height(), 5 * line);

    // Without a tray to come back from, closing offers to minimise, not to reside in the tray,
    // and the window stays reachable.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // no tray host under the test X server
    QString offered;
    QTimer::singleShot(0, &form, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->objectName() == QLatin1String("CloseWindowPrompt")) {
                offered = d->findChild<QRadioButton *>(QStringLiteral("StayRadioButton"))->text();
                d->findChild<QRadioButton *>(QStringLiteral("StayRadioButton"))->setChecked(true);
                d->accept();
            }
    });
    form.Preferences()->SetPromptOnCloseApp(true);
    form.close();
    EXPECT_EQ(offered, QStringLiteral("Minimize the window"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isMinimized(); }, 2000));
    EXPECT_TRUE(form.isVisible());
    form.ExitLectavoxClick();
}

TEST(MainWindow, AboutNamesTheVersionTheEnginesAndTheLibrariesWithTheirLicences)
{
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    QString title, details, accessibleDetails, version, detailsName;
    bool focused = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        title = d->windowTitle();
        auto *browser = d->findChild<QTextBrowser *>(QStringLiteral("DetailsBrowser"));
        ASSERT_TRUE(browser);
        details = browser->toPlainText();
        if (QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(browser)->textInterface())
            accessibleDetails = text->text(0, text->characterCount());
        focused = d->focusWidget() == browser;
        detailsName = QAccessible::queryAccessibleInterface(browser)->text(QAccessible::Name);
        version = d->findChild<QLabel *>(QStringLiteral("VersionLabel"))->text();
        QTest::keyClick(browser, Qt::Key_Escape);
    });
    form->actions.about->trigger();
    EXPECT_EQ(title, QStringLiteral("About Lectavox"));
    EXPECT_TRUE(version.contains(QStringLiteral("Lectavox ") + QStringLiteral(LECTAVOX_VERSION))) << version.toStdString();
    EXPECT_TRUE(focused);
    EXPECT_EQ(detailsName, QStringLiteral("Engines and libraries:"));
    // Both engines with their voices, then every library with a version and a licence, a line
    // each: plain paragraphs that the arrow keys read, with no table's frame characters.
    for (const char *line : {"\neSpeak NG: ", "\nFlite: 5 voices, older speech interface\n", "\nQt " QT_VERSION_STR ", LGPL 3: ",
                             "\nFlite 2.2, BSD-style", "\neSpeak NG 1.", "\nTagLib 1.", "\nPCRE2 10.", "\nlibzip 1.", "\nLAME 3.",
                             "\nFFmpeg 5.", "\nSoX Resampler 0.", "\nPulseAudio 1", "\nlibsndfile 1."})
        EXPECT_TRUE(details.contains(QLatin1String(line))) << line << "\n" << details.toStdString();
    EXPECT_FALSE(details.contains(QStringLiteral("not found"))) << details.toStdString();
    EXPECT_FALSE(accessibleDetails.contains(QChar(0xFDD0)) || accessibleDetails.contains(QChar(0xFDD1)));
    EXPECT_TRUE(accessibleDetails.contains(QStringLiteral("Flite: 5 voices"))) << accessibleDetails.toStdString();
    form->ExitLectavoxClick();
}

// The texts of the window's articles.
QStringList articleTexts(TForm1 *form)
{
    QStringList texts;
    for (int i = 0; i < form->MemoList()->Count(); ++i)
        texts << form->MemoList()->Entry(i)->Text();
    return texts;
}

TEST(MainWindow, FilesOnTheCommandLineOpenAsArticlesAndTheFirstIsRead)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.txt")), second = dir.filePath(QStringLiteral("second.html"));
    testsupport::writeFile(first, "The first file is read aloud.");
    testsupport::writeFile(second, "<html><body><p>The second file is a page.</p></body></html>");
    // Several articles (in one-article mode a file opened replaces the article, as from the menu).
    testsupport::writeFile(reg::CurrentUser().FilePath(),
                           "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n\"ML_ListMode\"=\"1\"\r\n");
    reg::CurrentUser().Reload();
    Answers answers;
    auto form = startWindow(answers, {first, QStringLiteral("--speak"), second});
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return articleTexts(form.get()).size() >= 2; }, 20000))
        << articleTexts(form.get()).join(u'|').toStdString();
    const QStringList texts = articleTexts(form.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("The first file is read aloud.")));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &t) { return t.trimmed() == QLatin1String("The second file is a page."); }));
    // The first file's article is read aloud.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 20000));
    EXPECT_EQ(form->SpokenArticle()->Text(), QStringLiteral("The first file is read aloud."));
    form->actions.stop->trigger();
    form->ExitLectavoxClick();
}

TEST(MainWindow, FilesOfASecondStartOpenInTheRunningProgram)
{
    ProgramHome home;
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("note.txt"));
    testsupport::writeFile(note, "Handed over by a second start.");
    const QString program = testsupport::buildDir() + QStringLiteral("/lectavox");
    // A session bus of their own: other tests' windows own the program's name on the shared one.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 10000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    auto setUp = [&](QProcess &p) {
        home.setUp(p);
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        p.setProcessEnvironment(env);
    };
    QProcess first;
    setUp(first);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.logHas("Exiting FormShow"); }, 30000));

    // Named from another folder, by a path relative to it.
    QProcess second;
    setUp(second);
    second.setWorkingDirectory(dir.path());
    second.start(program, {QStringLiteral("note.txt")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.logHas("Restore requested by a second start"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.logHas(("Creating article for: " + note).toUtf8().constData()); }, 10000));

    // A file that is not there: the second start says so and fails.
    QProcess third;
    setUp(third);
    third.start(program, {dir.filePath(QStringLiteral("missing.txt"))});
    ASSERT_TRUE(third.waitForFinished(30000));
    EXPECT_EQ(third.exitCode(), 1);
    EXPECT_TRUE(third.readAllStandardError().contains("did not take the files"));

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(15000));
    bus.terminate();
    bus.waitForFinished(5000);
    const QStringList lists =
        QDir(home.path("data/QuillonTech/Lectavox")).entryList({QStringLiteral("*LXExport.txt")}, QDir::Files);
    ASSERT_EQ(lists.size(), 1);
    const ArticleListFile::ReadResult stored = ArticleListFile::Read(home.path("data/QuillonTech/Lectavox/") + lists[0]);
    QStringList storedTexts;
    for (const auto &a : stored.articles)
        storedTexts << a.text;
    EXPECT_TRUE(storedTexts.contains(QStringLiteral("Handed over by a second start."))) << storedTexts.join(u'|').toStdString();
}

TEST(MainWindow, WindowsSpeakTheUsersLanguageWhereATranslationExists)
{
    // The catalogues beside the program, as the build and an install put them.
    const QString folder = UtilsClass::ProgramFolder() + QStringLiteral("translations/");
    QDir().mkpath(folder);
    QFile::remove(folder + QStringLiteral("lectavox_de.qm"));
    ASSERT_TRUE(QFile::copy(testsupport::buildDir() + QStringLiteral("/translations/lectavox_de.qm"), folder + QStringLiteral("lectavox_de.qm")));
    QString title, engines, close;
    {
        const auto german = i18n::Install(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_EQ(german.size(), 2u); // the program's and the toolkit's
        TAboutForm about(nullptr);
        title = about.windowTitle();
        engines = about.Details->toPlainText();
        close = about.findChild<QPushButton *>(QStringLiteral("CloseButton"))->text();
    }
    EXPECT_EQ(title, QStringLiteral("Über Lectavox"));
    EXPECT_TRUE(engines.contains(QStringLiteral("Es wurde keine Sprachausgabe gefunden."))) << engines.toStdString();
    EXPECT_EQ(close.remove(u'&'), QStringLiteral("Schließen"));
    // Without them, English again; English needs no catalogue of the program's.
    EXPECT_EQ(TAboutForm(nullptr).windowTitle(), QStringLiteral("About Lectavox"));
    const auto english = i18n::Install(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TAboutForm(nullptr).windowTitle(), QStringLiteral("About Lectavox"));
}

TEST(MainWindow, TheMenusReadInGermanWithAnAltKeyEach)
{
    const QString folder = UtilsClass::ProgramFolder() + QStringLiteral("translations/");
    QDir().mkpath(folder);
    QFile::remove(folder + QStringLiteral("lectavox_de.qm"));
    ASSERT_TRUE(QFile::copy(testsupport::buildDir() + QStringLiteral("/translations/lectavox_de.qm"), folder + QStringLiteral("lectavox_de.qm")));
    const auto german = i18n::Install(QLocale(QLocale::German, QLocale::Germany));
    Answers answers;
    auto form = startWindow(answers);
    ASSERT_TRUE(form);
    QStringList titles;
    for (QAction *a : form->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Datei", "&Bearbeiten", "&Optionen", "&Sprechen", "&Hilfe"}))
        << titles.join(u' ').toStdString();
    EXPECT_EQ(form->actions.speakCurrent->text(), QStringLiteral("Aktuellen Artikel &vorlesen"));
    checkAltKeys(form.get());
    // A picture of the window for the record.
    const QString artefacts = testsupport::buildDir() + QStringLiteral("/test-artifacts");
    QDir().mkpath(artefacts);
    EXPECT_TRUE(form->grab().save(artefacts + QStringLiteral("/main-window-de.png")));
    form->ExitLectavoxClick();
}
