// What a copied text becomes, without the main window: a list of articles, the settings and a
// program that only records what it is told.

#include "TestSupport.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardArticles.h"
#include "gui/ClipboardPrompt.h"
#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class RecordingHost : public ClipboardHost {
public:
    bool ready = true;
    Reading reading = Reading::Idle;
    QStringList calls;
    bool Ready() const override { return ready; }
    Reading ReadingState() const override { return reading; }
    void StopReading() override { calls << QStringLiteral("stop"); }
    void AddArticle(const QString &text) override { calls << QStringLiteral("add ") + text; }
    void Imported(bool notify) override { calls << (notify ? QStringLiteral("imported, told") : QStringLiteral("imported")); }
};

} // namespace

// The settings, the article mode and the reading decide: a routine copy (up to the threshold)
// is ignored; a longer one becomes an article or is appended by the default action (3: the last
// one chosen); in single-article mode a reading is stopped for it when the switch allows,
// dropped while the voice starts, else refused with a message that can be turned off.
TEST(ClipboardArticles, CopiesBecomeArticlesByTheSettingsAndTheReading)
{
    using R = ClipboardHost::Reading;
    const struct {
        const char *what;
        bool multi;
        R reading;
        bool allowInterrupt;
        int defaultAction, lastAction;
        const char *copied;
        const char *calls;
        const char *current; // the current article's text afterwards
        const char *message;
    } cases[] = {
        {"a routine copy", true, R::Idle, false, 0, 2, "0123456789", "", "Current", ""},
        {"a new article", true, R::Idle, false, 0, 2, "A longer copied text.", "add A longer copied text.|imported", "Current", ""},
        {"appended", true, R::Idle, false, 1, 2, "A longer copied text.", "imported", "Current\nA longer copied text.", ""},
        {"the last action", true, R::Idle, false, 3, 1, "A longer copied text.", "imported", "Current\nA longer copied text.", ""},
        {"cancel as the default is a new article", true, R::Idle, false, 2, 2, "A longer copied text.",
         "add A longer copied text.|imported", "Current", ""},
        {"multi-article mode while reading", true, R::Reading, false, 0, 2, "A longer copied text.",
         "add A longer copied text.|imported", "Current", ""},
        {"single mode, reading stopped for it", false, R::Reading, true, 0, 2, "A longer copied text.",
         "stop|add A longer copied text.|imported", "Current", ""},
        {"single mode, the voice starts", false, R::Starting, true, 0, 2, "A longer copied text.", "", "Current", ""},
        {"single mode, refused", false, R::Reading, false, 0, 2, "A longer copied text.", "", "Current",
         "In Single-Article mode, Lectavox cannot copy from \nthe clipboard while text is being read."},
        {"single mode, a title is read", false, R::Busy, true, 0, 2, "A longer copied text.", "", "Current",
         "In Single-Article mode, Lectavox cannot copy from \nthe clipboard while text is being read."},
    };
    for (const auto &c : cases) {
        TPreferences prefs;
        prefs.SetCB_Monitor(false); // no other program's copy comes in meanwhile
        prefs.SetCB_Prompt(false);
        prefs.SetCB_DfltPromptAction(c.defaultAction);
        prefs.SetCB_LastPromptAction(c.lastAction);
        prefs.Switches.AllowInterrupt = c.allowInterrupt;
        QWidget window;
        TMemoListBox_2 list(&window);
        list.MultiArticle = true;
        list.AddEx(QStringLiteral("Current"), QStringLiteral("V"), true);
        list.MultiArticle = c.multi;
        RecordingHost host;
        host.reading = c.reading;
        ClipboardArticles articles(prefs, list, host, &window);
        QStringList messages;
        const auto previous = QuillonTools::SetMessagePresenter([&](const QuillonTools::MessageRequest &r) {
            messages << r.text;
            return int(QuillonTools::mrOk);
        });
        articles.TextCopied(QLatin1String(c.copied));
        QuillonTools::SetMessagePresenter(previous);
        EXPECT_EQ(host.calls.join(u'|'), QLatin1String(c.calls)) << c.what;
        EXPECT_EQ(list.CurrentEntry->Text(), QLatin1String(c.current)) << c.what;
        EXPECT_EQ(messages.join(u'|'), QLatin1String(c.message)) << c.what;
    }
}

// The busy message can be turned off for good (a beep then); before the program is up, nothing
// counts; with the question on, the copy waits for the user's answer.
TEST(ClipboardArticles, TheBusyMessageTheStartAndTheQuestion)
{
    TPreferences prefs;
    prefs.SetCB_Monitor(false);
    prefs.SetCB_Prompt(false);
    QWidget window;
    TMemoListBox_2 list(&window);
    list.AddEx(QStringLiteral("Current"), QStringLiteral("V"), true);
    list.MultiArticle = false;
    RecordingHost host;
    host.reading = ClipboardHost::Reading::Reading;
    ClipboardArticles articles(prefs, list, host, &window);
    int asked = 0;
    const auto previous = QuillonTools::SetMessagePresenter([&](const QuillonTools::MessageRequest &r) {
        ++asked;
        if (r.checkBoxValue)
            *r.checkBoxValue = true; // "Do not show this dialog again"
        return int(QuillonTools::mrOk);
    });
    articles.TextCopied(QStringLiteral("A longer copied text."));
    articles.TextCopied(QStringLiteral("A longer copied text, again."));
    QuillonTools::SetMessagePresenter(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(prefs.SI_ShowBusyDialog());
    EXPECT_TRUE(host.calls.isEmpty());

    host.reading = ClipboardHost::Reading::Idle;
    host.ready = false;
    articles.TextCopied(QStringLiteral("Copied while the program starts."));
    EXPECT_TRUE(host.calls.isEmpty());

    host.ready = true;
    list.MultiArticle = true;
    prefs.SetCB_Prompt(true);
    articles.TextCopied(QStringLiteral("Asked about first."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return articles.Prompt()->isVisible(); }, 5000));
    EXPECT_TRUE(host.calls.isEmpty());
    articles.Prompt()->findChild<QPushButton *>(QStringLiteral("NewBtn"))->click();
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("add Asked about first."), QStringLiteral("imported")}));
}
