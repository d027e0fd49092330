#pragma once
// A main window made for speaking tests: multi-article mode, shown under the
// test X server, with message boxes answered by the test.

#include "TestSupport.h"
#include "gui/WhenShown.h"

#include "app/ReaderUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "util/QuillonTools.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {
// The window takes the keyboard focus. The test programs share one X server and no window
// manager arbitrates, so another test's window can take it back at the same moment: ask again.
inline bool activate(QWidget *window)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, 3000))
            return true;
    }
    return false;
}
} // namespace testsupport

class SpeakingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(QStringList{});
        ASSERT_TRUE(form->FormCreate());
        previous = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            shown << r.text;
            return answer;
        });
        form->resize(900, 650);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Initialized; }, 10000));
        form->ToolButton2Click(); // multi-article mode
    }
    void TearDown() override
    {
        if (form)
            form->ExitLectavoxClick();
        QuillonTools::SetMessagePresenter(previous);
    }
    // Ends the window and starts a new one on the stored settings and articles.
    void restart()
    {
        form->ExitLectavoxClick();
        form.reset();
        SpeakingFixture::SetUp();
    }
    TMemoEntry *article(const QString &text)
    {
        TMemoEntry *e = form->AddMemo(text, QString(), false, 20, QStringLiteral("English (America)"));
        e->VoiceName = QStringLiteral("English (America)");
        form->DisplayArticleHandler(e);
        return e;
    }
    bool waitFor(TAppState s, int ms = 30000)
    {
        return QTest::qWaitFor([&] { return form->State == s; }, ms);
    }
    // How often the log holds `line` so far.
    static qsizetype logged(const char *line)
    {
        const QString log = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/QuillonTech/Lectavox/LectavoxMP3.dbg");
        return testsupport::readFile(log).count(line);
    }
    // Records the start of every word highlighted while speaking.
    QList<int> *recordHighlights(TMemoEntry *e)
    {
        auto *starts = new QList<int>;
        recorded.reset(starts);
        QObject::connect(e->Editor(), &QPlainTextEdit::selectionChanged, e, [this, e, starts] {
            if (form->State == stPlay && e->Editor()->SelLength() > 0)
                *starts << e->Editor()->SelStart();
        });
        return starts;
    }
    std::unique_ptr<QList<int>> recorded;
    // Acts on the window called `name` as soon as it is shown (modal windows run their own loop).
    void whenShown(const char *name, std::function<void(QDialog *)> act) { testsupport::whenShown(form.get(), name, std::move(act)); }
    void click(const char *button) { form->findChild<QToolButton *>(QLatin1String(button))->click(); }

    std::unique_ptr<TForm1> form;
    QuillonTools::MessagePresenter previous;
    QStringList shown;
    int answer = QuillonTools::mrOk;

    // Files go to `folder` without the folder confirmation.
    void toFiles(const QString &folder, int format, const QString &quality, int destination = 0)
    {
        TPreferences *prefs = form->Preferences();
        prefs->SetOUT_Directory(folder);
        prefs->SetShowOutputDirectoryConfirmation(false);
        prefs->SetOUT_FileFormat(format);
        prefs->SetAudioQuality(quality);
        prefs->SetOUT_FileDest(destination);
    }
};

