#pragma once
// Every window of the program besides the main one, made for a test that looks at each
// (its words, its layout): the dialogs as their menu items make them, on the window's
// settings and speech controller.

#include "app/ReaderUnit.h"
#include "gui/AppPrefDialog.h"
#include "gui/BatchConverterDialog.h"
#include "gui/ClipboardPrompt.h"
#include "gui/FileSplitterDialog.h"
#include "gui/FontColorsDialog.h"
#include "gui/HotKeyDialog.h"
#include "gui/LexEditDialog.h"
#include "gui/ProofreaderWindow.h"
#include "gui/SearchDialogs.h"
#include "gui/ShortcutDialog.h"
#include "gui/VoicePrefDialog.h"
#include "gui/WorkingForm.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"

#include <QMenuBar>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace testsupport {

// What the windows keep pointers to: it outlives them.
struct WindowInputs {
    SearchSettings search;
    hotkeys::HotKey rows[hotkeys::RowCount] = {};
};

// `menuItem`: the menu item the key mapping editor edits, in the window's language.
inline std::vector<std::unique_ptr<QWidget>> programWindows(TForm1 &form, WindowInputs &in, const QString &workFolder,
                                                            const QString &menuItem = QStringLiteral("Open"))
{
    TPreferences &prefs = *form.Preferences();
    TLectavoxTTS &tts = *form.SpeechController();
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new TLXAppPrefForm(prefs, tts.GetVoiceNamesArray()));
    windows.emplace_back(new TLXTTSPrefForm(prefs, tts, true));
    windows.emplace_back(new TBatchTTSForm(tts, prefs, {}));
    windows.emplace_back(new TBatchWorkingDialog(nullptr));
    windows.emplace_back(new TFileSplitterClass_2(prefs, workFolder));
    windows.emplace_back(new TLexEditForm(prefs, tts));
    windows.emplace_back(new TLXWideSearchDialog(in.search, true));
    windows.emplace_back(new TLXWideSearchDialog(in.search, false));
    windows.emplace_back(new TAddBookmarkForm({}));
    windows.emplace_back(new THotKeyDef1(in.rows, QStringLiteral("Wayland")));
    windows.emplace_back(new TShortCutKeyMapping(form.menuBar(), workFolder + QStringLiteral("/keys.chl")));
    windows.emplace_back(new TKeyMappingEditForm(menuItem, QString(), 0, [](const QString &) { return QString(); }));
    windows.emplace_back(new TLXFontDialog(prefs));
    windows.emplace_back(new TProofReaderForm(prefs, tts, ProofreaderHost{}, &form));
    windows.emplace_back(new TCB_PromptForm(prefs));
    windows.emplace_back(new TWorkingForm);
    return windows;
}

} // namespace testsupport
