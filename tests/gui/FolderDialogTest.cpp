// The folder window on its own: what it refuses, what it answers.

#include "TestSupport.h"
#include "gui/WhenShown.h"

#include "gui/FolderDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A blank or missing folder is refused with its reason and the window stays; an existing one is
// taken, with whether it was typed and the box's state; Cancel takes nothing.
TEST(FolderDialog, RefusesWhatDoesNotExistAndAnswersTheRest)
{
    QTemporaryDir first, second;
    for (const auto &[folder, problem] : {std::pair{QString(), "Output Directory cannot be blank"},
                                          std::pair{QStringLiteral("/no/such/folder"), "The directory /no/such/folder does not exist"},
                                          std::pair{first.path(), ""}})
        EXPECT_EQ(FolderDialog::FolderProblem(folder), QLatin1String(problem)) << folder.toStdString();

    QWidget main;
    FolderDialog::Question q{QStringLiteral("OutputDirectoryForm"), QStringLiteral("Confirm Output Directory"),
                             {QStringLiteral("Your audio files go here.")}, first.path(), true};
    QStringList problems;
    bool stayedOpen = false;
    {
        FolderDialog d(q, &main);
        QObject::connect(&d, &FolderDialog::problem, &d, [&](const QString &why) { problems << why; });
        testsupport::whenShown(&main, "OutputDirectoryForm", [&](QDialog *shown) {
            auto *edit = shown->findChild<QLineEdit *>(QStringLiteral("DirectoryEdit"));
            auto *ok = shown->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("/no/such/folder"));
            ok->click();
            stayedOpen = shown->isVisible();
            edit->selectAll();
            QTest::keyClicks(edit, second.path());
            shown->findChild<QCheckBox *>(QStringLiteral("DontShowCheckBox"))->click();
            ok->click();
        });
        const FolderDialog::Answer a = d.Ask();
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.folder, second.path());
        EXPECT_TRUE(a.edited && a.boxClicked && a.boxChecked);
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(problems, QStringList{QStringLiteral("The directory /no/such/folder does not exist")});

    FolderDialog d(q, &main);
    testsupport::whenShown(&main, "OutputDirectoryForm", [](QDialog *shown) { shown->reject(); });
    const FolderDialog::Answer cancelled = d.Ask();
    EXPECT_FALSE(cancelled.ok);
    EXPECT_FALSE(cancelled.edited || cancelled.boxClicked);
    EXPECT_EQ(cancelled.folder, first.path());
}
