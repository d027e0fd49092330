#include "gui/Actions.h"

#include "gui/ShortcutDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

#include <vector>

namespace {

struct Command {
    QAction *Actions::*member;
    const char *name, *caption;
    QKeySequence keys;
    bool enabled;
};

// The captions are translated in the context "Actions"; the untranslated caption (without its
// "&") is the item's name in shortcut mapping files.
const std::vector<Command> &commands()
{
    using A = Actions;
    using K = QKeySequence;
    static const std::vector<Command> table = {
        {&A::open, "Open1", QT_TRANSLATE_NOOP("Actions", "&Open"), K(Qt::CTRL | Qt::Key_O), true},
        {&A::newArticle, "NewArticle1", QT_TRANSLATE_NOOP("Actions", "New Article"), K(Qt::CTRL | Qt::Key_N), true},
        {&A::saveAsTextFile, "SaveAsTextFile", QT_TRANSLATE_NOOP("Actions", "Text File"), {}, true},
        {&A::saveAsAudioFile, "SaveAsAudioFile", QT_TRANSLATE_NOOP("Actions", "Audio File"), {}, true},
        {&A::saveAllArticles, "SaveAllArticles", QT_TRANSLATE_NOOP("Actions", "Save All Articles as Text Files"), {}, true},
        {&A::openFloppyFile, "mnuOpenFloppyFile", QT_TRANSLATE_NOOP("Actions", "Speak Floppy e-File"),
         K(Qt::CTRL | Qt::ALT | Qt::Key_O), true},
        {&A::appendCurrentArticle, "mnuAppendCurrentArticle", QT_TRANSLATE_NOOP("Actions", "Append Current Article"),
         K(Qt::CTRL | Qt::ALT | Qt::Key_W), true},
        {&A::fileSplitter, "FileSplitter1", QT_TRANSLATE_NOOP("Actions", "File &Splitter Utility"), {}, true},
        {&A::batchConverter, "BatchConverter1", QT_TRANSLATE_NOOP("Actions", "&Batch File Converter"), {}, true},
        {&A::exit, "ExitLectavox1", QT_TRANSLATE_NOOP("Actions", "E&xit Lectavox"), {}, true},

        {&A::undo, "Undo1", QT_TRANSLATE_NOOP("Actions", "Undo"), K(Qt::CTRL | Qt::Key_Z), true},
        {&A::redo, "Redo1", QT_TRANSLATE_NOOP("Actions", "Redo"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), true},
        {&A::cut, "Cut1", QT_TRANSLATE_NOOP("Actions", "Cut"), K(Qt::CTRL | Qt::Key_X), true},
        {&A::copy, "Copy1", QT_TRANSLATE_NOOP("Actions", "Copy"), K(Qt::CTRL | Qt::Key_C), true},
        {&A::paste, "Paste1", QT_TRANSLATE_NOOP("Actions", "Paste"), K(Qt::CTRL | Qt::Key_V), false},
        {&A::selectAll, "SelectAll1", QT_TRANSLATE_NOOP("Actions", "Select &All"), K(Qt::CTRL | Qt::Key_A), true},
        {&A::search, "Search1", QT_TRANSLATE_NOOP("Actions", "Search"), K(Qt::CTRL | Qt::Key_F), true},
        {&A::repeatSearch, "RepeatSearch1", QT_TRANSLATE_NOOP("Actions", "Repeat Search"), K(Qt::Key_F3), false},
        {&A::replace, "Replace1", QT_TRANSLATE_NOOP("Actions", "Replace"), K(Qt::CTRL | Qt::Key_R), true},
        {&A::setTitleFromSelection, "SetTitleFromSelection1",
         QT_TRANSLATE_NOOP("Actions", "Set Article Title from Selected Text"), {}, true},
        {&A::deleteSelectedArticle, "DeleteSelectedArticle1", QT_TRANSLATE_NOOP("Actions", "Delete Selected Article"),
         K(Qt::CTRL | Qt::ALT | Qt::Key_D), true},
        {&A::deleteAllArticles, "mnuDeleteAllArticles", QT_TRANSLATE_NOOP("Actions", "Delete All Articles"), {}, true},
        {&A::addBookmark, "AddBookmark1", QT_TRANSLATE_NOOP("Actions", "Add Bookmark"), {}, true},
        {&A::goToBookmark, "GoToBookmark1", QT_TRANSLATE_NOOP("Actions", "Go To Bookmark"), {}, false},
        {&A::incSpeed, "IncSpeed1", QT_TRANSLATE_NOOP("Actions", "Increment Voice Speed"), K(Qt::CTRL | Qt::Key_S), true},
        {&A::decSpeed, "DecSpeed1", QT_TRANSLATE_NOOP("Actions", "Decrement Voice Speed"),
         K(Qt::CTRL | Qt::ALT | Qt::Key_S), true},
        {&A::incPitch, "IncPitch1", QT_TRANSLATE_NOOP("Actions", "Increment Voice Pitch"), K(Qt::CTRL | Qt::Key_P), true},
        {&A::decPitch, "DecPitch1", QT_TRANSLATE_NOOP("Actions", "Decrement Voice Pitch"),
         K(Qt::CTRL | Qt::ALT | Qt::Key_P), true},
        {&A::resetPitchSpeed, "ResetPitchSpeed1", QT_TRANSLATE_NOOP("Actions", "Reset Pitch and Speed"), {}, true},

        {&A::options, "LectavoxOptions1", QT_TRANSLATE_NOOP("Actions", "Lectavox Options"), {}, true},
        {&A::voicesFileOptions, "VoicesFileOptions1", QT_TRANSLATE_NOOP("Actions", "Voices and File Options"), {}, true},
        {&A::watchClipboard, "MonClipMItm", QT_TRANSLATE_NOOP("Actions", "&Watch Clipboard"), {}, false},
        {&A::singleArticle, "SingleMItm", QT_TRANSLATE_NOOP("Actions", "&Single Article"), {}, true},
        {&A::multiArticle, "MultiMItm", QT_TRANSLATE_NOOP("Actions", "&Multi Article"), {}, true},
        {&A::selectAudioDevice, "SelectAudioDevice1", QT_TRANSLATE_NOOP("Actions", "&Select Audio Device"), {}, false},
        {&A::pronunciationEditor, "PronunciationEditor1", QT_TRANSLATE_NOOP("Actions", "&Pronunciation Editor"), {}, true},
        {&A::articleFont, "ArticleFont1", QT_TRANSLATE_NOOP("Actions", "Article Font / Text Size"), {}, true},
        {&A::shortcutSetup, "ShortcutSetup1", QT_TRANSLATE_NOOP("Actions", "Shortcut Setup"), {}, false},
        {&A::hotKeySetup, "HotKeySetup1", QT_TRANSLATE_NOOP("Actions", "HotKey Setup"), {}, false},
        {&A::caretFollowsWord, "CaretFollowsWord1",
         QT_TRANSLATE_NOOP("Actions", "Move the caret with the spoken word (for braille displays)"), {}, true},
        {&A::announceEvents, "AnnounceEvents1", QT_TRANSLATE_NOOP("Actions", "Tell Screen Readers What Happens"), {}, true},

        {&A::speakCurrent, "SpeakCurrent1", QT_TRANSLATE_NOOP("Actions", "Speak Current Article Aloud"),
         K(Qt::CTRL | Qt::Key_F3), false},
        {&A::speakCurrentToFile, "SpeakCurrentToFile1", QT_TRANSLATE_NOOP("Actions", "Speak Current Article To File"), {},
         false},
        {&A::speakFromCursor, "ReadfromCursor2", QT_TRANSLATE_NOOP("Actions", "Speak from &Cursor Aloud"),
         K(Qt::CTRL | Qt::Key_F4), false},
        {&A::speakSelected, "ReadHighlighted2", QT_TRANSLATE_NOOP("Actions", "Speak Selected Text Aloud"),
         K(Qt::CTRL | Qt::Key_F5), false},
        {&A::proofreadSelection, "ProofreadSelection1", QT_TRANSLATE_NOOP("Actions", "Proofread Selected Text"), {}, true},
        {&A::speakAll, "SpeakAll1", QT_TRANSLATE_NOOP("Actions", "Speak All Articles &Aloud"), K(Qt::CTRL | Qt::Key_F6),
         false},
        {&A::speakAllToFile, "SpeakAllToFile1", QT_TRANSLATE_NOOP("Actions", "Speak All Articles to &File"),
         K(Qt::CTRL | Qt::Key_F7), false},
        {&A::reverseOrder, "mnuReverseOrder", QT_TRANSLATE_NOOP("Actions", "Speak Reverse Order"),
         K(Qt::CTRL | Qt::ALT | Qt::Key_R), false},
        {&A::loopCurrent, "LoopCurrent1", QT_TRANSLATE_NOOP("Actions", "Loop Speak Current Article"), {}, false},
        {&A::loopAll, "LoopAll1", QT_TRANSLATE_NOOP("Actions", "Loop Speak All Articles"), {}, false},
        {&A::pause, "Pause1", QT_TRANSLATE_NOOP("Actions", "&Pause"), K(Qt::CTRL | Qt::Key_F8), false},
        {&A::skipForwardBy, "SkipLineMItm", QT_TRANSLATE_NOOP("Actions", "Skip Speaking Forward"), {}, false},
        {&A::skipBackBy, "SkipPrevLineMItm", QT_TRANSLATE_NOOP("Actions", "Skip Speaking Back"), {}, false},
        {&A::skipNext, "SkipNext1", QT_TRANSLATE_NOOP("Actions", "S&kip to Next Article"), K(Qt::CTRL | Qt::Key_F9), false},
        {&A::skipPrevious, "SkipPrevious1", QT_TRANSLATE_NOOP("Actions", "Skip to &Previous Article"),
         K(Qt::SHIFT | Qt::Key_F9), false},
        {&A::stop, "Stop1", QT_TRANSLATE_NOOP("Actions", "&Stop"), K(Qt::CTRL | Qt::Key_F10), false},
        {&A::skipForward, "VOVSkipLineMItm", QT_TRANSLATE_NOOP("Actions", "Skip Speaking Forward"), {}, false},
        {&A::skipBack, "VOVSkipPrevLineMItm", QT_TRANSLATE_NOOP("Actions", "Skip Speaking Back"), {}, false},
        {&A::nextLetter, "NextLetter1", QT_TRANSLATE_NOOP("Actions", "Speak Next Letter"), {}, false},
        {&A::previousLetter, "PrevLetter1", QT_TRANSLATE_NOOP("Actions", "Speak Previous Letter"), {}, false},
        {&A::nextWord, "NextWord1", QT_TRANSLATE_NOOP("Actions", "Speak Next Word"), {}, false},
        {&A::previousWord, "PrevWord1", QT_TRANSLATE_NOOP("Actions", "Speak Previous Word"), {}, false},
        {&A::nextLine, "NextLine1", QT_TRANSLATE_NOOP("Actions", "Speak Next Line"), {}, false},
        {&A::previousLine, "PrevLine1", QT_TRANSLATE_NOOP("Actions", "Speak Previous Line"), {}, false},

        {&A::about, "About1", QT_TRANSLATE_NOOP("Actions", "&About Lectavox"), {}, true},

        {&A::contextSaveAs, "SaveArticleAs2", QT_TRANSLATE_NOOP("Actions", "&Save Article As"), {}, false},
        {&A::contextPronunciationEditor, "PronunciationEditor2", QT_TRANSLATE_NOOP("Actions", "Pronunciation Editor"), {},
         true},
        {&A::contextAddBookmark, "AddBookmark2", QT_TRANSLATE_NOOP("Actions", "Add Bookmark"), {}, false},
        {&A::contextGoToBookmark, "GoToBookmark2", QT_TRANSLATE_NOOP("Actions", "Go To Bookmark"), {}, false},
        {&A::contextSpeakCurrent, "SpeakCurrent2", QT_TRANSLATE_NOOP("Actions", "Speak Current Article"), {}, false},
        {&A::contextSpeakFromCursor, "ReadfromCursor1", QT_TRANSLATE_NOOP("Actions", "Speak from Cursor Aloud"), {}, false},
        {&A::contextSpeakSelected, "ReadHighlighted1", QT_TRANSLATE_NOOP("Actions", "Speak Selected Text Aloud"), {},
         false},
        {&A::lookUpDefinition, "LookupDefinition1", QT_TRANSLATE_NOOP("Actions", "Look Up Definition"), {}, true},
        {&A::lookUpThesaurus, "LookupThesaurus1", QT_TRANSLATE_NOOP("Actions", "Look Up in Thesaurus"), {}, true},
        {&A::characterCodes, "CharacterCodes1", QT_TRANSLATE_NOOP("Actions", "Display Character Codes"), {}, true},

        {&A::trayRestore, "RestoreMItm", QT_TRANSLATE_NOOP("Actions", "Restore"), {}, true},
        {&A::trayShowToolbar, "ToolBarPONtry", QT_TRANSLATE_NOOP("Actions", "Show &Toolbar"), {}, false},
        {&A::trayAbout, "AboutPoNtry", QT_TRANSLATE_NOOP("Actions", "A&bout"), {}, true},
    };
    return table;
}

} // namespace

Actions::Actions(QObject *owner)
{
    for (const Command &c : commands()) {
        auto *a = new QAction(QCoreApplication::translate("Actions", c.caption), owner);
        a->setObjectName(QLatin1String(c.name));
        a->setShortcut(c.keys);
        a->setEnabled(c.enabled);
        menushortcuts::SetMappingName(a, QString::fromLatin1(c.caption).remove(u'&'));
        this->*c.member = a;
    }
}

QAction *Actions::ByName(const QString &objectName) const
{
    for (const Command &c : commands())
        if (objectName == QLatin1String(c.name))
            return this->*c.member;
    return nullptr;
}

QList<QAction *> Actions::All() const
{
    QList<QAction *> all;
    for (const Command &c : commands())
        all.append(this->*c.member);
    return all;
}

void Actions::Bind(QAbstractButton *button, QAction *command)
{
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
    QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
}
