#include "app/ReaderUnit.h"
#include "app/Reading.h"

#include "app/Automation.h"
#include "app/SpeakToFile.h"
#include "gui/ArticleSaving.h"
#include "gui/VoiceBars.h"
#include "gui/AppPrefDialog.h"
#include "gui/LexEditDialog.h"
#include "platform/sapi5/UserLexicon.h"
#include "gui/VoicePrefDialog.h"
#include "gui/ClipboardWatcher.h"
#include "gui/Announcements.h"
#include "gui/Announcer.h"
#include "gui/BatchConverterDialog.h"
#include "gui/FileSplitterDialog.h"
#include "speech/VoiceChooser.h"

#include "app/ProgramInfo.h"
#include "gui/AboutDialog.h"
#include "gui/ToolbarLook.h"
#include "articles/ArticleListFile.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"
#include "settings/QuillonRegistryUnit.h"
#include "settings/ui/WindowPlacement.h"
#include "platform/os/WorkFiles.h"
#include "gui/ArticleListAccessible.h"
#include "gui/FontColorsDialog.h"
#include "gui/ProofreaderWindow.h"
#include "gui/SearchDialogs.h"
#include "gui/Mnemonics.h"
#include "gui/SavedFileNotice.h"
#include "gui/ShortcutDialog.h"
#include "text/SyncText.h"
#include "gui/StatusLine.h"
#include "integration/DesktopNotifications.h"
#include "integration/MediaPlayer.h"
#include "gui/Tray.h"
#include "gui/ArticleOpening.h"
#include "gui/ArticleSearch.h"
#include "gui/ClipboardArticles.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/FileUtils.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/audio/ClipPlayer.h"
#include "platform/audio/SoundTheme.h"
#include "platform/audio/WaveOutDevices.h"
#include "platform/desktop/ClientMessages.h"
#include "platform/os/LanguageTags.h"
#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"
#include "platform/registry/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QUrl>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QAbstractItemView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

using namespace QuillonTools;

TToolBarForm::TToolBarForm(const Actions &actions, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Lectavox"));
    auto *row = new QHBoxLayout(this);
    const std::pair<const char *, QAction *> buttons[] = {
        {QT_TRANSLATE_NOOP("TForm1", "Speak"), actions.speakAll},
        {QT_TRANSLATE_NOOP("TForm1", "To File"), actions.speakAllToFile},
        {QT_TRANSLATE_NOOP("TForm1", "Pause"), actions.pause},
        {QT_TRANSLATE_NOOP("TForm1", "Skip"), actions.skipNext},
        {QT_TRANSLATE_NOOP("TForm1", "Stop"), actions.stop}};
    for (const auto &[caption, command] : buttons) {
        auto *b = new QToolButton(this);
        b->setText(TForm1::tr(caption));
        ToolbarLook::SetCommand(b, caption);
        Actions::Bind(b, command);
        row->addWidget(b);
    }
    Gauge = new QProgressBar(this);
    Gauge->setAccessibleName(tr("Reading progress"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    row->addWidget(Gauge);
}

namespace {

// Shows message requests as Qt message boxes over the window that asks (else the active one):
// a box of its own would be a window of its own for the taskbar and the window manager, which
// then gives the focus back to nothing when it closes.
int showMessageBox(const MessageRequest &r)
{
    QWidget *owner = r.owner && r.owner->isWidgetType() ? static_cast<QWidget *>(r.owner)->window() : nullptr;
    QMessageBox box(owner ? owner : QApplication::activeWindow());
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question, QMessageBox::NoIcon};
    box.setIcon(icons[qBound(0, int(r.type), 4)]);
    box.setWindowTitle(r.caption.isEmpty() ? QStringLiteral("Lectavox") : r.caption);
    box.setText(r.text);
    struct B {
        TMsgDlgBtn b;
        QMessageBox::StandardButton s;
    };
    static const B map[] = {{mbYes, QMessageBox::Yes},       {mbNo, QMessageBox::No},         {mbOK, QMessageBox::Ok},
                            {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort},   {mbRetry, QMessageBox::Retry},
                            {mbIgnore, QMessageBox::Ignore}, {mbAll, QMessageBox::YesToAll},  {mbNoToAll, QMessageBox::NoToAll},
                            {mbYesToAll, QMessageBox::YesToAll}, {mbHelp, QMessageBox::Help}, {mbClose, QMessageBox::Close}};
    QMessageBox::StandardButtons buttons;
    for (const B &m : map)
        if (r.buttons & btn(m.b))
            buttons |= m.s;
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    QCheckBox *check = nullptr;
    if (!r.checkBox.isEmpty()) {
        check = new QCheckBox(r.checkBox);
        check->setChecked(r.checkBoxValue && *r.checkBoxValue);
        box.setCheckBox(check);
    }
    // A problem met while the user works in another window also reaches them there.
    if ((r.type == mtError || r.type == mtWarning) && !QApplication::activeWindow())
        integration::Notify(box.windowTitle(), r.text, r.type == mtError ? integration::Urgency::Critical : integration::Urgency::Normal);
    const int chosen = box.exec();
    if (check && r.checkBoxValue)
        *r.checkBoxValue = check->isChecked();
    for (const B &m : map)
        if (chosen == m.s)
            return ResultOfButton(m.b);
    return mrCancel;
}

} // namespace

// ---- creation ----------------------------------------------------------------------------

TForm1::TForm1(const QStringList &arguments, QWidget *parent) : QMainWindow(parent), actions(this), m_args(arguments)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lectavox"));
    setWindowIcon(QIcon(QStringLiteral(":/lectavox.svg")));
}

TForm1::~TForm1()
{
    // The children's focus goes as they are destroyed, after this window's own parts.
    disconnect(m_focusWatch);
    TMyPlusMemoU::FilesDropped = nullptr;
    if (!ShuttingDown && m_tts)
        shutDown();
    UtilsClass::LogMessage("Entered Form1 Destroy");
    if (SystemTray)
        SystemTray->Icon()->hide();
    UtilsClass::LogMessage("Exitting FormDestroy");
}

void TForm1::notifyIfInactive(const QString &summary, const QString &body, bool error)
{
    if (!isActiveWindow())
        integration::Notify(summary, body, error ? integration::Urgency::Critical : integration::Urgency::Normal);
}

bool TForm1::SoundPlaying() const { return m_soundPlayer && m_soundPlayer->IsPlaying(); }

bool TForm1::FormCreate()
{
    UtilsClass::LogMessage("Entered FormCreate");
    UtilsClass::LogSystemMemory();
    SetMessagePresenter(showMessageBox);

    m_prefs = std::make_unique<TPreferences>();
    m_prefs->Load();
    UtilsClass::LogMessageW(QStringLiteral("Lectavox Version: ") + ProgramInfo::Version());
    if (m_prefs->ApplicationDir() != UtilsClass::ProgramFolder())
        m_prefs->SetApplicationDir(UtilsClass::ProgramFolder());

    // The user's own copies of the shipped pronunciation and key files.
    if (!UtilsClass::RegValueExists(int(reg::RootKey::CurrentUser), QStringLiteral("Software\\QuillonTech\\Lectavox"), QStringLiteral("LocalDataCopied"))) {
        for (const char *f : {"UserTranslations.chl", "KeyMapping.chl", "Sapi5DictionaryExport.chl"})
            UtilsClass::CopyLocalData(QString::fromLatin1(f), false);
        UtilsClass::RegWriteInteger(int(reg::RootKey::CurrentUser), QStringLiteral("Software\\QuillonTech\\Lectavox"), QStringLiteral("LocalDataCopied"), 1);
    }
    // Files an earlier run could not delete.
    {
        // Only regular files in the folders the program writes its work files to.
        const QStringList allowed = {QDir(QDir::tempPath()).canonicalPath(), QDir(UtilsClass::GetDataFolder()).canonicalPath(),
                                     QDir(m_prefs->OUT_Directory()).canonicalPath()};
        TPrefStringList cleanUp(QStringLiteral("Lectavox"), QStringLiteral("CleanUpList"));
        for (int i = cleanUp.Count() - 1; i >= 0; --i) {
            const QFileInfo fi(cleanUp.Get(i));
            const QString folder = QDir(fi.absolutePath()).canonicalPath();
            if (fi.isFile() && !fi.isSymLink() && !folder.isEmpty() && allowed.contains(folder))
                QFile::remove(fi.absoluteFilePath());
            cleanUp.Delete(i);
        }
        // Work files of runs that were killed before they could remove them.
        os::removeStaleWorkFiles();
    }

    if (m_prefs->Switches.DeviceCheckAtStartup && audio::waveOutDevices().isEmpty()) {
        UtilsClass::LogMessage("Detected no WaveOut devices installed. Terminating now.");
        ShowUserMessage(tr("Sound Card not found\n\nA Sound Card is required for Lectavox to operate\n\n"
                           "Lectavox will exit now."),
                        mtError);
        return false;
    }

    // "-embedding": the session bus started the program for an automation client.
    AutoStart = (!m_args.isEmpty() && m_args.first() == QLatin1String("-auto")) || m_prefs->Switches.DirScanEnabled ||
                m_args.contains(QLatin1String("-embedding"));
    for (const QString &a : m_args)
        if (a.toLower().startsWith(QLatin1String("-handle")))
            HandleArgument = true;

    buildLayout();
    m_reading = new Reading(*this);
    buildMenus();
    buildTray();
    setupClipboardWatcher();
    setupOpening();
    setupHotKeys();
    FloatingToolbar = new TToolBarForm(actions, this);
    FloatingToolbar->setWindowFlag(Qt::Window);
    m_toolbarLook = new ToolbarLook(*m_prefs, m_toolBar, FloatingToolbar, this);
    m_toolbarLook->Apply();

    // Where the article list lives between runs.
    QString user = os::loginName();
    user.replace(QRegularExpression(QStringLiteral("[/\\\\]")), QStringLiteral("_"));
    ExportFileName = UtilsClass::GetDataFolder() + (user.isEmpty() ? QString() : user + u'_') + QStringLiteral("LXExport.txt");
    if (!QFile::exists(ExportFileName)) {
        UtilsClass::LogMessageW(QStringLiteral("Creating LXExport file: ") + ExportFileName);
        QFile f(ExportFileName);
        if (!f.open(QIODevice::WriteOnly))
            UtilsClass::LogMessageW(QStringLiteral("Exception creating ") + ExportFileName + QStringLiteral(" ") + f.errorString());
    }

    // The speech controller.
    try {
        m_tts = std::make_unique<TLectavoxTTS>();
        m_tts->Initialize(false);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QString::fromUtf8(e.what()));
        ShowUserMessage(tr("Lectavox was not able to initialize a speech interface on your machine. "
                           "Rebooting your computer will sometimes fix this error.\n\n"
                           "See the Lectavox help pages for the speech engines it supports."),
                        mtError);
        m_tts.reset();
        return false;
    }
    if (!m_tts->HasSpeechInterface()) {
        ShowUserMessage(tr("Speech Interface Not Found\n\nLectavox needs a speech interface (SAPI 4 or SAPI 5) "
                           "to speak. The speech engine could not be started on this computer."),
                        mtError);
        if (m_prefs->SapiVersion() != 1) {
            m_prefs->SetSapiVersion(1);
            m_prefs->Save();
        }
        m_tts.reset();
        return false;
    }
    if (m_tts->Voices->Count() == 0) {
        ShowUserMessage(tr("Text To Speech Engine not found\n\nLectavox needs a speech engine with at least "
                           "one voice. Install espeak-ng-data and start Lectavox again."),
                        mtError);
        m_tts.reset();
        UtilsClass::LogMessage("Detected no voices installed. Terminating now.");
        return false;
    }
    m_prefs->Load();
    m_tts->LoadVoiceSettings();
    setupSpeakToFile();
    // A lexicon file that could not be read was kept aside: say so once, at start.
    if (const QString aside = sapi5::UserLexicon::Instance().LoadProblem(); !aside.isEmpty())
        ShowUserMessage(tr("Your pronunciations with phonemes could not be read. The file was kept as %1, and the list "
                           "starts empty.")
                            .arg(aside),
                        mtError);
    UtilsClass::LogMessage("Entering LoadFavoriteVoices");
    FavoriteVoices = TVoiceChooser::FavoriteNames(*m_tts->Voices);
    m_voiceChooser.SetFavorites(FavoriteVoices);
    QString wanted = m_prefs->TTS_DefaultVoiceName().trimmed();
    if (wanted.isEmpty()) {
        // No voice chosen yet: a voice of the user's language (the part the
        // system's own voices play elsewhere), else an English one.
        const int language = os::languageIdFromTag(QLocale::system().name().replace(u'_', u'-'));
        if (const TVoiceEntry *v = m_tts->FirstVoice([language](const TVoiceEntry &v) {
                return language > 0 && v.Engine->Language == language && v.Favorite;
            }))
            wanted = v->Name;
        if (wanted.isEmpty())
            if (const TVoiceEntry *en = m_tts->FindEnglishVoice())
                wanted = en->Name;
    }
    QString defaultVoice;
    m_tts->Voices->ResetDefaultVoice(wanted, defaultVoice);
    m_prefs->SetTTS_DefaultVoiceName(defaultVoice);
    UtilsClass::LogMessageW(QStringLiteral("Default Voice: ") + defaultVoice);
    m_tts->AudioStartHandler = [this](TSpeechAPI *) { m_reading->OnAudioStart(); };
    // A speed or pitch change while the shown article is spoken is heard a second later.
    auto *settingsTimer = new QTimer(this);
    settingsTimer->setSingleShot(true);
    connect(settingsTimer, &QTimer::timeout, this, [this] {
        if (State != stPlay)
            return;
        VoiceComboBox->setEnabled(false);
        m_reading->RestartAtPosition(SpokenArticle(), QString());
        VoiceComboBox->setEnabled(true);
    });
    for (const bool speed : {true, false})
        connect(m_voiceBars, speed ? &VoiceBars::speedChanged : &VoiceBars::pitchChanged, this,
                [this, speed, settingsTimer](int position) {
                    if (CurrentVoice) {
                        (speed ? CurrentVoice->Speed : CurrentVoice->Pitch) = position;
                        m_tts->SaveVoiceSetting(CurrentVoice, false);
                    }
                    if (m_reading->OutputMode == 2 && State == stPlay && SpokenArticle() && SpokenArticle() == m_list->CurrentEntry)
                        settingsTimer->start(1000);
                    m_reading->RestartOnResume = State == stPause;
                });
    m_voiceBars->ShowOutputVolume();
    connect(actions.incSpeed, &QAction::triggered, this, [this] { m_reading->ChangeVoiceSetting(true, true); });
    connect(actions.decSpeed, &QAction::triggered, this, [this] { m_reading->ChangeVoiceSetting(true, false); });
    connect(actions.incPitch, &QAction::triggered, this, [this] { m_reading->ChangeVoiceSetting(false, true); });
    connect(actions.decPitch, &QAction::triggered, this, [this] { m_reading->ChangeVoiceSetting(false, false); });
    connect(actions.resetPitchSpeed, &QAction::triggered, this, [this] {
        if (const TVoiceEntry *v = m_tts->Voices->FindVoiceExact(VoiceComboBox->currentText()))
            m_voiceBars->ResetToDefaults(*v);
    });
    fillVoiceBox();
    fillVoiceChangeMenu();
    applyCustomisation();
    setupShortcuts();
    ApplyShortcutMapping();

    // A first start opens large enough to read in, not at the layout's minimum.
    if (!WindowPlacement::RestoreWindowPlacement(this))
        WindowPlacement::PlaceCentred(this, 2.0 / 3.0);
    // An autostart entry keeps pointing at this program, started hidden.
    if (TFileUtils::IsRunAtStartup(QStringLiteral("Lectavox")))
        TFileUtils::SetRunAtStartup(QStringLiteral("Lectavox"), {QCoreApplication::applicationFilePath(), QStringLiteral("-auto")}, true);
    QFile::remove(UtilsClass::GetDataFolder() + QStringLiteral("UnicodeText.dbg"));
    loadArticles();
    m_automation = new Automation(*this);
    m_automation->Start();
    setupMediaPlayer();
    if (AutoStart)
        FormShow();
    // The files named on the command line, once the window's start has run its course.
    bool speak = false;
    if (const QStringList files = ProgramInfo::FileArguments(m_args, &speak); !files.isEmpty())
        QTimer::singleShot(0, this, [this, files, speak] { OpenArgumentFiles(files, speak); });
    return true;
}

void TForm1::buildLayout()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    auto *tools = m_toolBar = addToolBar(QStringLiteral("Main"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto toolButton = [&](const char *command, const QString &name, bool enabled) {
        auto *b = new QToolButton(tools);
        b->setText(tr(command));
        ToolbarLook::SetCommand(b, command);
        b->setObjectName(name);
        b->setEnabled(enabled);
        // Every command also has a menu item or a shortcut: Tab goes from field to field.
        b->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(b);
        return b;
    };
    ToolButton1 = toolButton(QT_TR_NOOP("Single"), QStringLiteral("ToolButton1"), true);
    ToolButton2 = toolButton(QT_TR_NOOP("Multi"), QStringLiteral("ToolButton2"), true);
    ToolButton1->setCheckable(true);
    ToolButton2->setCheckable(true);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    tools->addSeparator();
    QToolButton *open = toolButton(QT_TR_NOOP("Open"), QStringLiteral("OpenButton"), false);
    open->setAccessibleName(tr("Open a file as an article"));
    Actions::Bind(open, actions.open);
    // Paste on the toolbar takes no focus: it is enabled whenever the article takes a paste.
    m_pasteButton = toolButton(QT_TR_NOOP("Paste"), QStringLiteral("PasteButton"), false);
    connect(m_pasteButton, &QToolButton::clicked, this, &TForm1::PasteBtnClick);
    tools->addSeparator();
    const std::pair<const char *, QAction *> speaking[] = {
        {QT_TR_NOOP("Speak"), actions.speakAll},  {QT_TR_NOOP("Cursor"), actions.speakFromCursor},
        {QT_TR_NOOP("To File"), actions.speakAllToFile}, {QT_TR_NOOP("Pause"), actions.pause},
        {QT_TR_NOOP("Skip"), actions.skipNext},   {QT_TR_NOOP("Stop"), actions.stop}};
    for (const auto &[caption, command] : speaking) {
        QToolButton *button =
            toolButton(caption, QString::fromLatin1(caption).remove(u' ') + QStringLiteral("ToolButton"), false);
        Actions::Bind(button, command);
        if (command == actions.speakAll)
            button->setAccessibleName(tr("Speak all articles"));
        if (command == actions.pause)
            m_pauseButton = button;
    }

    ArticleListPanel = new QWidget(central);
    ArticleListPanel->setObjectName(QStringLiteral("ArticleListPanel"));
    auto *listRow = new QHBoxLayout(ArticleListPanel);
    listRow->setContentsMargins(0, 0, 0, 0);
    auto *listLabel = new QLabel(tr("Article List:"), ArticleListPanel);
    listRow->addWidget(listLabel);
    ArticleDropDownList = new QComboBox(ArticleListPanel);
    ArticleDropDownList->setObjectName(QStringLiteral("ArticleDropDownList"));
    // Each field is named by its label (a screen reader says "Article List", not the value).
    listLabel->setBuddy(ArticleDropDownList);
    ArticleDropDownList->setAccessibleName(tr("Article List"));
    // Tens of thousands of titles: the box is not sized by measuring each, and the open list
    // lays its rows out as one height.
    ArticleDropDownList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ArticleDropDownList->setMinimumContentsLength(20);
    if (auto *rows = qobject_cast<QListView *>(ArticleDropDownList->view()))
        rows->setUniformItemSizes(true);
    listRow->addWidget(ArticleDropDownList, 1);
    connect(ArticleDropDownList, &QComboBox::activated, this, &TForm1::ArticleDropDownListChange);
    // A title chosen from the open list moves the focus into its text; arrowing through the
    // closed box only shows the articles.
    ArticleDropDownList->view()->installEventFilter(this);
    column->addWidget(ArticleListPanel);

    auto *props = new QWidget(central);
    props->setObjectName(QStringLiteral("PropertyPanel"));
    auto *grid = new QHBoxLayout(props);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    auto *titleLabel = new QLabel(tr("Title:"), props);
    titleRow->addWidget(titleLabel);
    TitleEdit = new QLineEdit(props);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    titleLabel->setBuddy(TitleEdit);
    TitleEdit->setAccessibleName(tr("Title"));
    TitleEdit->installEventFilter(this);
    connect(TitleEdit, &QLineEdit::textEdited, this, [this] { TitleEditKeyUp(); });
    titleRow->addWidget(TitleEdit, 1);
    left->addLayout(titleRow);
    auto *voiceRow = new QHBoxLayout;
    auto *voiceLabel = new QLabel(tr("Voice:"), props);
    voiceRow->addWidget(voiceLabel);
    VoiceComboBox = new QComboBox(props);
    VoiceComboBox->setObjectName(QStringLiteral("VoiceComboBox"));
    voiceLabel->setBuddy(VoiceComboBox);
    VoiceComboBox->setAccessibleName(tr("Voice"));
    connect(VoiceComboBox, &QComboBox::activated, this, &TForm1::VoiceComboBoxChange);
    voiceRow->addWidget(VoiceComboBox, 1);
    left->addLayout(voiceRow);
    grid->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    m_voiceBars = new VoiceBars(props);
    right->addWidget(m_voiceBars);
    auto *buttons = new QHBoxLayout;
    auto *read = new QPushButton(tr("Speak"), props);
    read->setObjectName(QStringLiteral("ReadButton"));
    read->setAccessibleName(tr("Speak the current article"));
    Actions::Bind(read, actions.speakCurrent);
    buttons->addWidget(read);
    auto *toFile = new QPushButton(tr("Speak To File"), props);
    toFile->setObjectName(QStringLiteral("ReadToFileButton"));
    toFile->setAccessibleName(tr("Speak the current article to a file"));
    Actions::Bind(toFile, actions.speakCurrentToFile);
    buttons->addWidget(toFile);
    m_deleteButton = new QPushButton(tr("Delete"), props);
    m_deleteButton->setObjectName(QStringLiteral("DeleteButton"));
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    buttons->addWidget(m_deleteButton);
    right->addLayout(buttons);
    grid->addLayout(right, 2);
    column->addWidget(props);

    gui::InstallArticleListAccessibility();
    m_list = new TMemoListBox_2(central);
    m_list->setObjectName(QStringLiteral("MemoList"));
    m_list->DropDown = ArticleDropDownList;
    m_list->MultiArticle = m_prefs->MultipleArticleMode();
    m_list->VisibleEntries = 1;
    applyArticleLook(textlook::ArticleLook(*m_prefs));
    m_list->OnNothingSelected = [this](const QString &m) { ShowUserMessage(m, mtError); };
    m_list->SaveHeld = [this] { return m_searching && m_searching->ReplacingAll(); };
    m_list->OnSaveFailed = [this](const QString &reason) {
        if (reason.isEmpty()) {
            StatusPanel0->setText(tr("The articles are saved again."));
            return;
        }
        StatusPanel0->setText(tr("The articles could not be saved (%1); the last saved list is kept and "
                                 "saving is tried again.")
                                  .arg(reason));
        notifyIfInactive(QStringLiteral("Lectavox"), StatusPanel0->text(), true);
    };
    // Every article editor, whenever it is made, has the window's context menu.
    m_list->OnEditorMade = [this](TMemoEntry *e) {
        e->Editor()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e->Editor(), &QWidget::customContextMenuRequested, this, &TForm1::articleContextMenu, Qt::UniqueConnection);
    };
    m_list->OnShiftTab = [this] {
        if (m_list->MultiArticle)
            ArticleDropDownList->setFocus();
        else
            TitleEdit->setFocus();
    };
    m_list->OnScrollTrack = [this](QScrollBar *, int index) {
        if (TMemoEntry *e = m_list->Entry(index))
            StatusPanel0->setText(e->Title);
    };
    // The editor keeps a few readable lines however small the window gets.
    m_list->setMinimumHeight(8 * m_list->fontMetrics().lineSpacing());
    column->addWidget(m_list, 1);
    setCentralWidget(central);

    StatusPanel0 = new StatusLine(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusLine"));
    StatusPanel1 = new QLabel(tr("Speakers"), this);
    statusBar()->addWidget(StatusPanel0, 3);
    statusBar()->addWidget(StatusPanel1, 1);
    SavedNotice = new SavedFileNotice(this);
    statusBar()->addWidget(SavedNotice, 2);
    auto *announcer = new Announcer(this);
    statusBar()->addWidget(announcer);
    m_news = new Announcements(announcer, this);
    m_news->SetEnabled(m_prefs->AnnounceToScreenReaders());
    connect(StatusPanel0, &StatusLine::announced, m_news, &Announcements::Tell);
    connect(SavedNotice, &SavedFileNotice::shown, m_news, &Announcements::Tell);
    connect(this, &TForm1::stateChanged, m_news, [this](TAppState now, TAppState before) { tellScreenReaders(now, before); });
    ProgressGauge = new QProgressBar(this);
    ProgressGauge->setObjectName(QStringLiteral("ProgressGauge"));
    ProgressGauge->setAccessibleName(tr("Reading progress"));
    ProgressGauge->setRange(0, 100);
    ProgressGauge->hide();
    statusBar()->addPermanentWidget(ProgressGauge);

    if (!m_prefs->ShowToolbar())
        tools->hide();
    setModeControls(m_list->MultiArticle);
    UtilsClass::LogMessage(m_list->MultiArticle ? "Current Mode is Multi-Article" : "Current Mode is Single-Article");
}

void TForm1::buildMenus()
{
    // nullptr is a separator.
    auto add = [](QMenu *menu, std::initializer_list<QAction *> items) {
        for (QAction *a : items) {
            if (a)
                menu->addAction(a);
            else
                menu->addSeparator();
        }
    };
    Actions &a = actions;
    // F10 opens the menu bar (its first menu), as on other desktops.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().first());
    });
    QMenu *file = menuBar()->addMenu(tr("&File"));
    add(file, {a.open, a.newArticle});
    QMenu *saveAs = file->addMenu(tr("Save Article As"));
    add(saveAs, {a.saveAsTextFile, a.saveAsAudioFile});
    add(file, {a.saveAllArticles, a.openFloppyFile, a.appendCurrentArticle, nullptr, a.fileSplitter, a.batchConverter,
               nullptr, a.exit});
    a.openFloppyFile->setVisible(false);
    a.appendCurrentArticle->setVisible(false);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    add(edit, {a.undo, a.redo, nullptr, a.cut, a.copy, a.paste, a.selectAll, nullptr, a.search, a.repeatSearch,
               a.replace, nullptr, a.setTitleFromSelection, nullptr, a.deleteSelectedArticle, a.deleteAllArticles,
               nullptr});
    m_pauseMenu = edit->addMenu(tr("Insert Pause"));
    m_pauseMenu->setObjectName(QStringLiteral("InsertPause1"));
    m_voiceChangeMenu = edit->addMenu(tr("Insert Voice Change"));
    m_voiceChangeMenu->setObjectName(QStringLiteral("InsertVoiceChange1"));
    add(edit, {nullptr, a.addBookmark, a.goToBookmark, nullptr, a.incSpeed, a.decSpeed, a.incPitch, a.decPitch,
               a.resetPitchSpeed});
    m_bookmarkMenu = new QMenu(this);
    m_bookmarkMenu->setObjectName(QStringLiteral("GoToBookmarkMenu"));
    a.goToBookmark->setMenu(m_bookmarkMenu);
    connect(edit, &QMenu::aboutToShow, this, [this] {
        updateEditMenu();
        loadBookmarks(m_bookmarkMenu);
    });
    connect(file, &QMenu::aboutToShow, this, [this] { actions.saveAllArticles->setEnabled(m_list->MultiArticle); });

    QMenu *options = menuBar()->addMenu(tr("&Options"));
    add(options, {a.options, a.voicesFileOptions, nullptr, a.watchClipboard, nullptr, a.singleArticle, a.multiArticle,
                  nullptr, a.selectAudioDevice, a.pronunciationEditor, nullptr, a.articleFont, a.shortcutSetup,
                  a.hotKeySetup, nullptr, a.caretFollowsWord, a.announceEvents});
    QMenu *speak = menuBar()->addMenu(tr("&Speak"));
    add(speak, {a.speakCurrent, a.speakCurrentToFile, a.speakFromCursor, a.speakSelected, a.proofreadSelection, nullptr,
                a.speakAll, a.speakAllToFile, a.reverseOrder, nullptr, a.loopCurrent, a.loopAll, nullptr, a.pause,
                a.skipForwardBy, a.skipBackBy, a.skipNext, a.skipPrevious, a.stop, nullptr, a.skipForward, a.skipBack,
                a.nextLetter, a.previousLetter, a.nextWord, a.previousWord, a.nextLine, a.previousLine});
    a.reverseOrder->setVisible(false);
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    add(help, {a.about});

    // The article context menu: the Edit menu's items where they are the same.
    PopupMenu1 = new QMenu(this);
    add(PopupMenu1, {a.newArticle, a.deleteSelectedArticle, a.contextSaveAs, nullptr, a.cut, a.copy, a.paste,
                     a.selectAll, nullptr, a.setTitleFromSelection, nullptr});
    PopupMenu1->addMenu(m_pauseMenu);
    PopupMenu1->addMenu(m_voiceChangeMenu);
    add(PopupMenu1, {nullptr, a.contextPronunciationEditor, nullptr, a.contextAddBookmark, a.contextGoToBookmark,
                     nullptr, a.contextSpeakCurrent, a.contextSpeakFromCursor, a.contextSpeakSelected, nullptr,
                     a.lookUpDefinition, a.lookUpThesaurus, nullptr, a.characterCodes});
    m_contextBookmarkMenu = new QMenu(this);
    m_contextBookmarkMenu->setObjectName(QStringLiteral("GoToBookmarkMenu2"));
    a.contextGoToBookmark->setMenu(m_contextBookmarkMenu);

    // The pause item turns into "Resume" while paused (see applyCustomisation for the keys).
    a.pause->setProperty("otherMnemonics", tr("Resume").left(1).toLower());
    connectMenuCommands();
    connectSpeakingCommands();
    connectEditCommands();
}

void TForm1::connectMenuCommands()
{
    Actions &a = actions;
    connect(a.saveAsAudioFile, &QAction::triggered, this, [this] {
        ShowUserMessage(tr("To save a single article as an audio file, use the \"Speak to File\" button."),
                        mtInformation);
    });
    // With a screen reader the spoken word is only drawn; a braille display follows the caret.
    a.caretFollowsWord->setCheckable(true);
    a.caretFollowsWord->setChecked(m_prefs->CaretFollowsSpokenWord());
    connect(a.caretFollowsWord, &QAction::toggled, this, [this](bool on) { m_prefs->SetCaretFollowsSpokenWord(on); });
    // Readings, files and errors said to screen readers wherever the focus is.
    a.announceEvents->setCheckable(true);
    a.announceEvents->setChecked(m_prefs->AnnounceToScreenReaders());
    connect(a.announceEvents, &QAction::toggled, this, [this](bool on) {
        m_prefs->SetAnnounceToScreenReaders(on);
        m_news->SetEnabled(on);
    });
    connect(a.about, &QAction::triggered, this, [this] {
        TAboutForm about(m_tts.get(), isVisible() ? this : nullptr);
        about.exec();
    });
    connect(a.newArticle, &QAction::triggered, this, [this] { AddNewArticle(); });
    connect(a.exit, &QAction::triggered, this, &TForm1::ExitLectavoxClick);
    connect(a.batchConverter, &QAction::triggered, this, &TForm1::BatchFileConverter1Click);
    connect(a.fileSplitter, &QAction::triggered, this, &TForm1::FileSplitter1Click);
    connect(a.articleFont, &QAction::triggered, this, &TForm1::btnFontClick);
    connect(a.pronunciationEditor, &QAction::triggered, this, [this] { PronunciationEditor1Click(QString()); });
    connect(a.options, &QAction::triggered, this, &TForm1::LectavoxMP3Options1Click);
    connect(a.voicesFileOptions, &QAction::triggered, this, &TForm1::VoicesandFileOptions1Click);
    connect(a.singleArticle, &QAction::triggered, this, &TForm1::ToolButton1Click);
    connect(a.multiArticle, &QAction::triggered, this, &TForm1::ToolButton2Click);
    a.watchClipboard->setCheckable(true);
    a.watchClipboard->setChecked(m_prefs->CB_Monitor());
    a.singleArticle->setCheckable(true);
    a.multiArticle->setCheckable(true);
    // Files.
    connect(a.open, &QAction::triggered, this, &TForm1::ReadFileBtnClick);
    connect(a.saveAsTextFile, &QAction::triggered, this, [this] { m_saving->SaveAs(m_list->CurrentEntry); });
    connect(a.saveAllArticles, &QAction::triggered, this, [this] { m_saving->SaveAll(m_list->Entries()); });
    connect(a.openFloppyFile, &QAction::triggered, this, &TForm1::mnuOpenFloppyFileClick);
    connect(a.appendCurrentArticle, &QAction::triggered, this, &TForm1::mnuAppendCurrentArticleClick);
    setAcceptDrops(true);
    TMyPlusMemoU::FilesDropped = [this](const QStringList &files) { openDropped(files); };
}

void TForm1::connectSpeakingCommands()
{
    Actions &a = actions;
    // The proofreader for the text selected here or in another program, as its hotkey does.
    connect(a.proofreadSelection, &QAction::triggered, this, &TForm1::HotKeyProofreadHandler);
    // The two skip submenus: by line, screen, paragraph and 25, 50, 100 lines.
    for (QAction *parent : {a.skipForwardBy, a.skipBackBy}) {
        auto *menu = new QMenu(this);
        const bool forward = parent == a.skipForwardBy;
        for (const auto &[caption, tag] :
             {std::pair{QT_TR_NOOP("By Line"), 1}, std::pair{QT_TR_NOOP("By Screen"), 0},
              std::pair{QT_TR_NOOP("By Paragraph"), -1}, std::pair{QT_TR_NOOP("25 Lines"), 25},
              std::pair{QT_TR_NOOP("50 Lines"), 50}, std::pair{QT_TR_NOOP("100 Lines"), 100}}) {
            QAction *item = menu->addAction(tr(caption));
            const char *direction = forward ? QT_TR_NOOP("Skip Speaking Forward") : QT_TR_NOOP("Skip Speaking Back");
            item->setStatusTip(tr(direction) + QStringLiteral(" - ") + tr(caption));
            menushortcuts::SetMappingName(item, QString::fromLatin1(direction) + QStringLiteral(" - ") +
                                                    QString::fromLatin1(caption));
            const int t = tag;
            connect(item, &QAction::triggered, this, [this, forward, t] { forward ? m_reading->SkipSpeakingForward(t) : m_reading->SkipSpeakingBack(t); });
        }
        parent->setMenu(menu);
    }
    const std::pair<QAction *, void (Reading::*)()> handlers[] = {
        {a.speakCurrent, &Reading::ReadButtonClick},         {a.speakFromCursor, &Reading::mnuReadFromCursorClick},
        {a.speakSelected, &Reading::mnuReadSelectedTextClick}, {a.speakAll, &Reading::PlayAllBtnClick},
        {a.reverseOrder, &Reading::mnuReverseOrderClick},    {a.loopCurrent, &Reading::mnuLoopCurrentClick},
        {a.loopAll, &Reading::mnuLoopAllClick},              {a.pause, &Reading::PauseBtnClick},
        {a.skipNext, &Reading::SkipBtnClick},                {a.skipPrevious, &Reading::SkipBackMItmClick},
        {a.stop, &Reading::StopBtnClick},                    {a.speakCurrentToFile, &Reading::ReadToFileButtonClick},
        {a.speakAllToFile, &Reading::PlayFileBtnClick},      {a.contextSpeakCurrent, &Reading::ReadButtonClick},
        {a.contextSpeakFromCursor, &Reading::ReadfromCursor1Click},
        {a.contextSpeakSelected, &Reading::mnuReadSelectedTextClick}};
    for (const auto &[command, handler] : handlers)
        connect(command, &QAction::triggered, this, [this, handler] { (m_reading->*handler)(); });
    connect(a.skipForward, &QAction::triggered, this, [this] { m_reading->SkipSpeakingForward(0); });
    connect(a.skipBack, &QAction::triggered, this, [this] { m_reading->SkipSpeakingBack(0); });
    const struct {
        QAction *command;
        bool forward;
        int unit;
    } navigation[] = {{a.nextLetter, true, 0}, {a.previousLetter, false, 0}, {a.nextWord, true, 1},
                      {a.previousWord, false, 1}, {a.nextLine, true, 2},    {a.previousLine, false, 2}};
    for (const auto &i : navigation)
        connect(i.command, &QAction::triggered, this, [this, forward = i.forward, unit = i.unit] {
            if (m_prefs->Switches.VOVNavigationsEnabled)
                m_reading->NavigateArticle(forward, unit);
        });
}

void TForm1::connectEditCommands()
{
    Actions &a = actions;
    for (const char *v : {"0.25", "0.5", "1", "2", "3", "4", "5", "10"}) {
        QAction *item = m_pauseMenu->addAction(tr("%1 seconds").arg(QLocale().toString(QString::fromLatin1(v).toDouble())));
        menushortcuts::SetMappingName(item, QString::fromLatin1(v) + QStringLiteral(" seconds"));
        const QString value = QString::fromLatin1(v);
        connect(item, &QAction::triggered, this, [this, value] { InsertPause(value); });
    }
    QAction *userPause = m_pauseMenu->addAction(tr("User Defined"));
    menushortcuts::SetMappingName(userPause, QStringLiteral("User Defined"));
    connect(userPause, &QAction::triggered, this, [this] {
        const QString v = UserDefinedPause();
        if (!v.isEmpty())
            InsertPause(v);
    });
    m_searching = new ArticleSearch(*m_list, *TitleEdit, this);
    connect(a.search, &QAction::triggered, m_searching, &ArticleSearch::Search);
    connect(a.repeatSearch, &QAction::triggered, m_searching, &ArticleSearch::RepeatSearch);
    connect(a.replace, &QAction::triggered, m_searching, &ArticleSearch::Replace);
    connect(m_searching, &ArticleSearch::canRepeatChanged, a.repeatSearch, &QAction::setEnabled);
    connect(m_searching, &ArticleSearch::showArticle, this, &TForm1::DisplayArticleHandler);
    connect(m_searching, &ArticleSearch::problem, this, [this](const QString &m) { ShowUserMessage(m, mtError); });
    connect(m_searching, &ArticleSearch::status, this, [this](const QString &text) { ShowStatus(text); });
    connect(m_searching, &ArticleSearch::announce, StatusPanel0, &StatusLine::Announce);
    connect(m_searching, &ArticleSearch::settingsChanged, this, [this] { m_prefs->Save(); });
    connect(a.addBookmark, &QAction::triggered, this, &TForm1::AddBookmark1Click);
    connect(a.contextAddBookmark, &QAction::triggered, this, &TForm1::AddBookmark1Click);
    connect(a.deleteSelectedArticle, &QAction::triggered, this, &TForm1::DelSelPopupClick);
    connect(a.deleteAllArticles, &QAction::triggered, this, &TForm1::mnuDeleteAllArticlesClick);
    auto onEditor = [this](auto fn) {
        return [this, fn] {
            if (TMemoEntry *e = m_list->CurrentEntry)
                fn(e->Editor());
        };
    };
    connect(a.undo, &QAction::triggered, this, onEditor([](TMyPlusMemoU *m) { m->Undo(); }));
    connect(a.redo, &QAction::triggered, this, onEditor([](TMyPlusMemoU *m) { m->Redo(); }));
    connect(a.cut, &QAction::triggered, this, onEditor([](TMyPlusMemoU *m) { m->cut(); }));
    connect(a.copy, &QAction::triggered, this, [this] {
        if (TitleEdit->hasFocus())
            TitleEdit->copy();
        else if (m_list->CurrentEntry)
            m_list->CurrentEntry->Editor()->copy();
    });
    connect(a.paste, &QAction::triggered, this, &TForm1::Paste1Click);
    auto clipboardChanged = [this] {
        // Whether there is text, not the text itself: a large copy is not fetched on this thread.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        m_clipboardHasText = data && data->hasText();
        updatePasteCommands();
    };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
    clipboardChanged();
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { updatePasteCommands(); });
    connect(a.selectAll, &QAction::triggered, this, [this] {
        if (TitleEdit->hasFocus())
            TitleEdit->selectAll();
        else if (TMemoEntry *e = m_list->CurrentEntry) {
            e->Editor()->setFocus();
            e->Editor()->selectAll();
        }
    });
    connect(a.setTitleFromSelection, &QAction::triggered, this, [this] {
        TMemoEntry *e = m_list->CurrentEntry;
        if (!e || !e->ExternalFileName.isEmpty() || e->Editor()->SelLength() == 0)
            return;
        const QString sel = e->Editor()->SelText();
        e->TitleFromGiven(sel, int(sel.size()));
        e->Title = MakeTitleUnique(e->Title);
        ArticleDropDownList->setItemText(m_list->Position(), e->Title);
        DisplayArticleHandler(e);
        m_list->ScheduleExport();
    });
    // With the selected word to start with.
    connect(a.contextPronunciationEditor, &QAction::triggered, this, [this] {
        const TMemoEntry *e = m_list->CurrentEntry;
        PronunciationEditor1Click(e && e->ExternalFileName.isEmpty() ? e->Editor()->SelText().trimmed() : QString());
    });
    connect(a.lookUpDefinition, &QAction::triggered, this, [this] { lookUp(QStringLiteral("https://en.wiktionary.org/wiki/")); });
    connect(a.lookUpThesaurus, &QAction::triggered, this,
            [this] { lookUp(QStringLiteral("https://en.wiktionary.org/wiki/Thesaurus:")); });
    connect(a.characterCodes, &QAction::triggered, this, [this] {
        if (TMemoEntry *e = m_list->CurrentEntry)
            ShowUserMessage(CharacterCodes(e->Editor()->SelText()), mtInformation);
    });
}

QString TForm1::CharacterCodes(const QString &selection)
{
    QString out;
    bool allInCodePage = true;
    QByteArray bytes;
    for (const QChar c : selection) {
        const unsigned char b = os::toWindows1252Byte(c.unicode());
        if (b == 0 && c.unicode() != 0) {
            allInCodePage = false;
            break;
        }
        bytes += char(b);
    }
    if (allInCodePage) {
        out += QStringLiteral("Ansi: ");
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (i > 0)
                out += (i % 40 == 0) ? QStringLiteral(",\r\n") : QStringLiteral(",");
            out += QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
        }
        out += QStringLiteral("\r\n\r\n");
    }
    out += QStringLiteral("Unicode: ");
    for (qsizetype i = 0; i < selection.size(); ++i) {
        if (i > 0)
            out += (i % 22 == 0) ? QStringLiteral(",\r\n") : QStringLiteral(",");
        out += QStringLiteral("%1").arg(selection[i].unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

void TForm1::lookUp(const QString &address)
{
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e)
        return;
    QString word = e->Editor()->SelText().trimmed().toLower();
    if (!word.isEmpty() && !word.front().isLetterOrNumber())
        word.remove(0, 1);
    if (!word.isEmpty() && !word.back().isLetterOrNumber())
        word.chop(1);
    if (word.isEmpty())
        return;
    // The looked-up text is data in the address, never part of its structure.
    const QUrl url(address + QString::fromLatin1(QUrl::toPercentEncoding(word)));
    if (!os::openUrl(url))
        UtilsClass::LogMessageW(QStringLiteral("LookupDefinition exception: cannot open ") + url.toString());
}

void TForm1::buildTray()
{
    SystemTray = new Tray(actions, windowIcon(), this);
    connect(actions.trayRestore, &QAction::triggered, this, [this] {
        UtilsClass::LogMessage("Entered RestoreMItemClick");
        AppRestore();
    });
    connect(actions.trayShowToolbar, &QAction::triggered, this, [this] { FloatingToolbar->showNormal(); });
    connect(SystemTray, &Tray::iconActivated, this, [this] {
        if (State != stShutdown && Initialized)
            AppRestore();
    });
    setModeControls(m_list->MultiArticle);
}

void TForm1::fillVoiceBox()
{
    VoiceComboBox->clear();
    for (int i = 0; i < m_tts->Voices->Count(); ++i)
        VoiceComboBox->addItem(m_tts->Voices->Item(i)->Name);
}

void TForm1::loadArticles()
{
    UtilsClass::LogMessage("Loading Articles");
    const auto display = m_list->OnDisplayArticle;
    m_list->OnDisplayArticle = nullptr;
    QString error;
    // Set first: reading the stored list also brings back what only reached its journal.
    m_list->SetAutoSavePath(ExportFileName);
    const bool firstStart = m_prefs->FirstTimeUser();
    m_prefs->SetFirstTimeUser(false);
    // A list that its folder could not take when the program last ended was kept elsewhere.
    const QString kept = ArticleListFile::NewestKept(ExportFileName);
    if (!kept.isEmpty())
        UtilsClass::LogMessageW(QStringLiteral("Bringing back the article list kept in ") + kept);
    if (kept.isEmpty() && firstStart && QFileInfo(ExportFileName).size() == 0) { // missing, or made empty at start
        // The very first start shows the introduction. A stored list always wins over it: the
        // settings may be new (lost, damaged, never written) while the articles are not.
        // A file shipped with the program is never moved.
        error = m_list->Import(UtilsClass::ProgramFolder() + QStringLiteral("LXIntro.chl"), false);
        if (m_list->Count() > 0 && !m_prefs->TTS_DefaultVoiceName().isEmpty())
            m_list->Entry(0)->VoiceName = m_prefs->TTS_DefaultVoiceName();
    } else {
        // Every stored article is read whatever the mode says; a list of several can only come
        // from multi-article mode, so that is where the window starts.
        const bool multi = m_list->MultiArticle;
        m_list->MultiArticle = true;
        error = m_list->Import(kept.isEmpty() ? ExportFileName : kept);
        m_list->MultiArticle = multi;
        // Back in its own folder, the kept copy goes; while that folder cannot take it, it stays.
        if (!kept.isEmpty() && error.isEmpty() && m_list->ExportList(ExportFileName))
            QFile::remove(kept);
        if (!multi && m_list->Count() > 1) {
            UtilsClass::LogMessageW(QStringLiteral("The stored list holds %1 articles: starting in Multi-Article mode").arg(m_list->Count()));
            m_prefs->SetML_ListMode(1);
            m_list->MultiArticle = true;
            setModeControls(true);
        }
    }
    if (!error.isEmpty())
        ShowUserMessage(tr("Article Import Exception: ") + error, mtError);
    m_list->OnDisplayArticle = display;
}

void TForm1::FormShow()
{
    if (Initialized)
        return;
    UtilsClass::LogMessageW(QStringLiteral("Entered FormShow ") + QCoreApplication::arguments().join(u' '));
    if (!m_tts) {
        QCoreApplication::exit(0);
        return;
    }
    UtilsClass::LogMessage("FormShow - Initialize list info and mark entry");
    if (m_list->Count() > 0) {
        const int index = m_prefs->CurrentArticleIndex();
        const int n = index >= 0 && index < m_list->Count() ? index : 0;
        m_list->ScrollToTop(n + 1);
        m_list->MarkEntry(n + 1);
        ArticleDropDownList->setCurrentIndex(n);
    } else {
        AddNewArticle();
    }
    ShowArticleCount();
    m_list->OnDisplayArticle = [this](TMemoEntry *e) { DisplayArticleHandler(e); };
    if (m_list->CurrentEntry) {
        DisplayArticleHandler(m_list->CurrentEntry);
        m_list->CurrentEntry->Editor()->setFocus(); // typing starts in the text
    }
    if (!m_prefs->Switches.SuppressTrayIcon)
        SystemTray->Show();
    SetState(stIdle);
    Initialized = true;
    UtilsClass::LogMessage("Setting Application.OnMinimize");
    if (AutoStart) {
        UtilsClass::LogMessage("Minimizing ...");
        m_timer1 = new QTimer(this);
        m_timer1->setSingleShot(true);
        m_timer1Tag = 1;
        connect(m_timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
        m_timer1->start(500);
    }
    UtilsClass::LogMessage("Exiting FormShow");
}

void TForm1::Timer1Timer()
{
    if (m_timer1Tag == 0) {
        DoDirectoryScan();
        return;
    }
    if (m_timer1Tag != 1)
        return;
    UtilsClass::LogMessage("FormShow Timer: Minimizing now.");
    m_timer1Tag = 0;
    qint64 handle = 0;
    for (const QString &a : std::as_const(m_args))
        if (a.toLower().startsWith(QLatin1String("-handle="))) {
            bool ok = false;
            handle = a.mid(8).toLongLong(&ok);
            if (!ok)
                handle = 0;
            break;
        }
    AppMinimize(false);
    WindowPlacement::RestoreWindowPlacement(this);
    if (m_prefs->Switches.DirScanEnabled)
        m_timer1->start(2000); // the directory scan's first tick (tag 0)
    if (handle <= 0) {
        UtilsClass::LogMessage("Automation server initialized");
        if (m_automation)
            m_automation->TriggerServerEvent(0);
    } else {
        UtilsClass::LogMessageW(QStringLiteral("posting server initialized message to window %1").arg(handle));
        if (!desktop::PostClientMessage(quint32(handle), 0x8194))
            UtilsClass::LogMessageW(QStringLiteral("window %1 did not take the message").arg(handle));
    }
}

void TForm1::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_shownOnce) {
        m_shownOnce = true;
        QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
    }
}

void TForm1::FormResize()
{
    if (!Initialized)
        return;
    StatusPanel0->setMinimumWidth(int(std::lround(width() * 0.75)));
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TForm1::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized() && Initialized)
        QMetaObject::invokeMethod(this, [this] { AppMinimize(false); }, Qt::QueuedConnection);
}

void TForm1::AppMinimize(bool withoutToolbar)
{
    if (State == stShutdown)
        return;
    if (!Initialized) {
        UtilsClass::LogMessage("AppMinmize request ignored, not initialized yet");
        return;
    }
    QAction *showToolbar = actions.trayShowToolbar;
    // Without a tray there is no way back from a hidden window: minimise instead.
    if (!SystemTray->IsShown()) {
        if (!isMinimized())
            showMinimized();
    } else {
        hide();
    }
    const int option = m_prefs->ToolbarOnMinOption();
    if (!withoutToolbar && (option == 1 || (option == 2 && State == stPlay)))
        FloatingToolbar->showNormal();
    else
        showToolbar->setEnabled(!withoutToolbar);
}

void TForm1::AppRestore()
{
    FloatingToolbar->hide();
    showNormal();
    m_list->show();
    actions.trayShowToolbar->setEnabled(false);
    raise();
    activateWindow();
}

void TForm1::ExitLectavoxClick()
{
    UtilsClass::LogMessage("Entered ExitLectavoxClick");
    if (m_toFile && m_toFile->CancelForExit())
        return;
    m_exitRequested = true;
    close();
    m_exitRequested = false; // still here: the user chose to stay
}

bool TForm1::closePrompt()
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("CloseWindowPrompt"));
    d.setWindowTitle(tr("Close Window Action"));
    auto *col = new QVBoxLayout(&d);
    // Without a tray to return from, staying means a minimised window.
    const bool trayShown = SystemTray && SystemTray->IsShown();
    auto *text =
        new QLabel(trayShown ? tr("You have closed the Lectavox application window. At this point, you can select "
                                  "whether the Lectavox application should exit, or if the window should close and "
                                  "leave the Lectavox icon residing in the system tray area (near the clock).")
                             : tr("You have closed the Lectavox application window. At this point, you can select "
                                  "whether the Lectavox application should exit, or if the window should be "
                                  "minimized and keep running."),
                   &d);
    text->setWordWrap(true);
    col->addWidget(text);
    auto *group = new QGroupBox(tr("Close Window Action"), &d);
    auto *g = new QVBoxLayout(group);
    auto *tray = new QRadioButton(trayShown ? tr("Reside in the system tray") : tr("Minimize the window"), group);
    tray->setObjectName(QStringLiteral("StayRadioButton"));
    auto *exitChoice = new QRadioButton(tr("Exit Lectavox"), group);
    g->addWidget(tray);
    g->addWidget(exitChoice);
    (m_prefs->CloseWindowAction() == QLatin1String("Exit") ? exitChoice : tray)->setChecked(true);
    col->addWidget(group);
    auto *again = new QCheckBox(tr("Do not display this message again"), &d);
    col->addWidget(again);
    auto *ok = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    connect(ok, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    col->addWidget(ok);
    if (d.exec() == QDialog::Accepted) {
        m_prefs->SetPromptOnCloseApp(!again->isChecked());
        m_prefs->SetCloseWindowAction(exitChoice->isChecked() ? QStringLiteral("Exit") : QStringLiteral("Tray"));
        m_prefs->Save();
    }
    return m_prefs->CloseWindowAction() == QLatin1String("Exit");
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (!m_tts) {
        e->accept();
        return;
    }
    if (CurrentVoice) {
        try {
            m_tts->SaveVoiceSetting(CurrentVoice, true);
        } catch (const std::exception &) {
        }
    }
    UtilsClass::LogMessage("Entered FormClose");
    bool exitNow = m_exitRequested || State == stShutdown;
    if (!exitNow) {
        if (m_prefs->PromptOnCloseApp())
            exitNow = closePrompt();
        else
            exitNow = m_prefs->CloseWindowAction() == QLatin1String("Exit");
    }
    if (!exitNow) {
        e->ignore();
        AppMinimize(false);
        return;
    }
    if (m_toFile && m_toFile->CancelForExit()) {
        e->ignore();
        return;
    }
    // A session that ends cannot wait for an answer; the list is kept elsewhere then.
    const bool leave = SessionEnding || m_list->SavedForExit(ExportFileName, [this](const QString &error) {
        return ShowUserMessage(tr("The article list cannot be saved: %1\n\nExit anyway? Lectavox then keeps the list in the "
                                  "temporary folder, if there is room there, and brings it back at the next start. Choose "
                                  "No to stay and make room.")
                                   .arg(error),
                               mtWarning, QString(), 0, btn(mbYes) | btn(mbNo)) == mrYes;
    });
    if (!leave) {
        e->ignore();
        return;
    }
    shutDown();
    e->accept();
    UtilsClass::LogMessage("Exit FormClose");
    QCoreApplication::quit();
}

void TForm1::shutDown()
{
    UtilsClass::LogMessage("FormClose: Shutting Down ....");
    SetState(stShutdown);
    ShuttingDown = true;
    if (m_automation)
        m_automation->Stop();
    stopMediaPlayer();
    if (m_tts) {
        m_tts->OnTextDataDone = nullptr;
        m_tts->SetWordPositionHandler(nullptr);
        m_tts->SetWordPositionExHandler(nullptr);
    }
    UtilsClass::LogMessage("Storing Preferences");
    m_prefs->SetCurrentArticleIndex(ArticleDropDownList->currentIndex());
    WindowPlacement::SaveWindowPlacement(this);
    m_prefs->Save();
    // A run that was still rendering leaves no work file behind.
    if (m_toFile)
        m_toFile->Run().Discard();
    m_tts.reset();
    os::removeWorkFiles();
    UtilsClass::LogMessage("MemoList - Export");
    m_list->SaveAtExit(ExportFileName);
    try {
        UtilsClass::LogMessage("MemoList - Unlock");
        m_list->UnlockAllEntries();
        UtilsClass::LogMessage("MemoList - DeleteAll");
        m_list->SetAutoSavePath(QString());
        m_list->DeleteAll(false);
        UtilsClass::LogMessage("MemoList - Free(1)");
    } catch (const Exception &ex) {
        UtilsClass::LogMessageW(QStringLiteral("MemoListBox UnLock/Delete All: ") + ex.Message());
    }
    UtilsClass::LogMessage("MemoList - Free(2)");
    UtilsClass::LogMessage("LectavoxTTS Freed");
}

int TForm1::ShowUserMessage(const QString &text, int kind, const QString &sound, int helpContext, unsigned buttons)
{
    Q_UNUSED(helpContext)
    if (!text.isEmpty())
        UtilsClass::LogMessageW(text);
    if (!m_prefs || (!m_prefs->Switches.PlaySoundOnError && !text.isEmpty())) {
        MessageRequest r;
        r.text = text;
        r.type = TMsgDlgType(kind);
        r.buttons = buttons ? buttons : btn(mbOK);
        r.owner = isVisible() ? this : nullptr;
        if (isVisible()) {
            raise();
            activateWindow();
        }
        return MessageDialog(r);
    }
    // No box: the sound tells it (a file, or a sound of the desktop's theme), else the beep;
    // screen readers say the message.
    if (m_news && kind == mtError)
        m_news->Alert(text);
    const QString file = sound.startsWith(u'/') ? sound : audio::SoundThemeFile(sound);
    QString error;
    if (!file.isEmpty()) {
        if (!m_soundPlayer)
            m_soundPlayer = std::make_unique<audio::ClipPlayer>();
        m_soundPlayer->Stop();
        if (m_soundPlayer->Play(file, &error))
            return mrNone;
        UtilsClass::LogMessageW(QStringLiteral("Sound ") + file + QStringLiteral(" not played: ") + error);
    }
    QApplication::beep();
    return mrNone;
}

// ---- articles ----------------------------------------------------------------------------

QString TForm1::ChooseNewArticleVoice()
{
    return m_voiceChooser.Next(m_prefs->VoiceSelection(), m_prefs->TTS_DefaultVoiceName());
}

QString TForm1::MakeTitleUnique(const QString &title) const
{
    if (!m_list->MultiArticle)
        return title;
    bool taken = false;
    int highest = 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (int i = 0; i < ArticleDropDownList->count(); ++i) {
        const QString item = ArticleDropDownList->itemText(i);
        if (item == title)
            taken = true;
        else if (item.startsWith(title + u'_') && digits.match(item.mid(title.size() + 1)).hasMatch())
            highest = qMax(highest, item.mid(title.size() + 1).toInt());
    }
    return taken ? title + u'_' + QString::number(highest + 1) : title;
}

TMemoEntry *TForm1::AddMemo(const QString &text, const QString &title, bool quiet, int titleLength, const QString &voiceName)
{
    TMemoEntry *entry = nullptr;
    try {
        const QString voice = voiceName.trimmed().isEmpty() ? ChooseNewArticleVoice() : voiceName;
        entry = m_list->AddEx(text, voice, State == stIdle);
        if (!m_prefs->Switches.ArticleTitleFormatString.isEmpty()) {
            entry->NumberTitle(m_list->Count());
        } else if (m_prefs->DefaultTitles()) {
            if (!title.isEmpty())
                entry->TitleFromGiven(title, titleLength);
            else
                entry->TitleFromText(titleLength);
            if (entry->Title.trimmed().isEmpty())
                entry->Title = m_prefs->DefaultArticleTitle();
        } else {
            entry->Title = m_list->LastTitle;
        }
        const int position = m_list->FindEntry(entry) - 1;
        if (m_list->Count() > 1) {
            // The article's own drop-down item does not count against its title.
            const QString own = position < ArticleDropDownList->count() ? ArticleDropDownList->itemText(position) : QString();
            if (position < ArticleDropDownList->count())
                ArticleDropDownList->setItemText(position, QString());
            entry->Title = MakeTitleUnique(entry->Title);
            if (position < ArticleDropDownList->count())
                ArticleDropDownList->setItemText(position, own);
        }
        entry->VoiceName = voice;
        if (position < ArticleDropDownList->count())
            ArticleDropDownList->setItemText(position, entry->Title);
        else
            ArticleDropDownList->addItem(entry->Title);
        if (State == stIdle && !quiet)
            DisplayArticleHandler(entry);
    } catch (const EMemoListMaxCountExceeded &e) {
        if (quiet)
            throw;
        ShowUserMessage(e.Message(), mtError, m_prefs->Switches.Sounds.value(QStringLiteral("SoundArticleLimitExceeded")));
        return nullptr;
    } catch (const EMemoEntryLocked &) {
        if (quiet)
            throw;
        ShowUserMessage(tr("This item is currently being read and cannot be deleted"), mtError,
                        m_prefs->Switches.Sounds.value(QStringLiteral("SoundArticleIsLocked")));
        return nullptr;
    } catch (const std::exception &e) {
        if (quiet) {
            UtilsClass::LogMessage("AddMemo Exception");
            throw;
        }
        ShowUserMessage(QString::fromUtf8(e.what()), mtError);
        return nullptr;
    }
    if (!quiet)
        m_list->SaveInBackground();
    ShowArticleCount();
    return entry;
}

TMemoEntry *TForm1::AddNewArticle()
{
    return AddMemo(QString(), QString(), false, m_prefs->Switches.DefaultFileNameLength, ChooseNewArticleVoice());
}

void TForm1::DisplayArticleHandler(TMemoEntry *entry)
{
    if (!entry)
        return;
    UtilsClass::LogMessage("Entered DisplayArticleHandler");
    const QSignalBlocker block(VoiceComboBox);
    try {
        TitleEdit->setText(entry->Title);
        entry->Editor()->setAccessibleName(tr("Article: ") + entry->Title);
        CurrentVoice = m_tts ? m_tts->Voices->FindVoiceExact(entry->VoiceName) : nullptr;
        if (!CurrentVoice && m_tts) {
            UtilsClass::LogMessageW(QStringLiteral("DisplayArticleHandler - Voice not found: ") + entry->VoiceName);
            UtilsClass::LogMessage("DisplayArticleHandler - resetting voice to default");
            entry->VoiceName = m_prefs->TTS_DefaultVoiceName();
            CurrentVoice = m_tts->Voices->FindVoiceExact(entry->VoiceName);
        }
        VoiceComboBox->setCurrentIndex(VoiceComboBox->findText(entry->VoiceName, Qt::MatchExactly));
        m_voiceBars->ShowVoice(CurrentVoice);
        const int index = ArticleDropDownList->findText(TitleEdit->text(), Qt::MatchExactly);
        if (index >= 0) {
            ArticleDropDownList->setCurrentIndex(index);
            m_prefs->SetCurrentArticleIndex(index);
        }
        actions.undo->setEnabled(entry->Editor()->CanUndo());
        actions.redo->setEnabled(entry->Editor()->CanRedo());
        ShowArticleCount();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("DisplayArticleHandler Exception: ") + QString::fromUtf8(e.what()));
        VoiceComboBox->setCurrentIndex(-1);
        ShowUserMessage(QStringLiteral("DisplayArticle Exception: ") + QString::fromUtf8(e.what()), mtError);
    }
    m_deleteButton->setEnabled(State == stIdle || !entry->Locked);
    gui::ReportShownArticle(m_shownArticle, entry);
    m_shownArticle = entry;
    // After a switch the focus is in the shown article's text, unless the user works in another control.
    const QWidget *focus = QApplication::focusWidget();
    if (entry == m_list->CurrentEntry && isVisible() &&
        (!focus || !focus->isVisible() || qobject_cast<const TMyPlusMemoU *>(focus) || m_list->isAncestorOf(focus)))
        entry->Editor()->setFocus();
    UtilsClass::LogMessage("Exit DisplayArticleHandler");
}

void TForm1::rebuildDropDown()
{
    const QSignalBlocker block(ArticleDropDownList);
    ArticleDropDownList->clear();
    for (const TMemoEntry *e : m_list->Entries())
        ArticleDropDownList->addItem(e->Title);
    ArticleDropDownList->setCurrentIndex(m_list->Position());
}

void TForm1::DeleteButtonClick()
{
    try {
        if (m_list->Count() == 1) {
            TMemoEntry *e = m_list->Entry(0);
            if (e->Locked)
                throw EMemoEntryLocked(QStringLiteral("Article is locked"));
            e->SetText(QString());
            ArticleDropDownList->clear();
            e->Title = m_prefs->DefaultTitles() ? m_prefs->DefaultArticleTitle() : m_list->LastTitle;
            ArticleDropDownList->addItem(e->Title);
            DisplayArticleHandler(e);
            e->Editor()->setFocus();
        } else if (m_list->Count() > 1) {
            const int p = m_list->Position();
            m_list->DeleteEntry(m_list->Entry(p), true);
            ArticleDropDownList->removeItem(p);
            m_prefs->SetCurrentArticleIndex(m_list->Position());
            m_list->SaveInBackground();
            if (m_list->CurrentEntry) {
                DisplayArticleHandler(m_list->CurrentEntry);
                m_list->CurrentEntry->Editor()->setFocus();
            } else {
                AddNewArticle();
            }
            if (State != stPlay)
                ShowArticleCount();
        }
        m_list->SaveInBackground();
    } catch (const EMemoEntryLocked &) {
        ShowUserMessage(tr("This item is currently being read and cannot be deleted"), mtError,
                        m_prefs->Switches.Sounds.value(QStringLiteral("SoundArticleIsLocked")));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Delete Exception: ") + QString::fromUtf8(e.what()));
        ShowUserMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TForm1::DelSelPopupClick()
{
    UtilsClass::LogMessage("Entered DelSelPopupClick");
    try {
        const int p = m_list->Position();
        m_list->MarkEntry(p + 1);
        TMemoEntry *remember = m_list->Entry(p + 1) ? m_list->Entry(p + 1) : m_list->Entry(p - 1);
        m_list->DeleteSelected(true);
        if (remember)
            m_list->MarkEntry(m_list->FindEntry(remember));
        rebuildDropDown();
        if (m_list->Count() == 0)
            AddNewArticle();
        else
            DisplayArticleHandler(m_list->CurrentEntry);
    } catch (const EMemoEntryLocked &) {
        ShowUserMessage(tr("This item is currently being read and cannot be deleted"), mtError,
                        m_prefs->Switches.Sounds.value(QStringLiteral("SoundArticleIsLocked")));
    }
    m_list->SaveInBackground();
    ShowArticleCount();
    UtilsClass::LogMessage("Exit DelSelPopupClick");
}

void TForm1::mnuDeleteAllArticlesClick()
{
    if (ShowUserMessage(tr("Would you like to delete all articles from Lectavox ?"), mtConfirmation, QString(), 0,
                        mbYesNo) != mrYes)
        return;
    try {
        m_list->DeleteAll(true);
        ArticleDropDownList->clear();
        AddNewArticle();
    } catch (const std::exception &e) {
        ShowUserMessage(tr("Delete All Articles: ") + QString::fromUtf8(e.what()), mtError);
    }
}

void TForm1::setModeControls(bool multi)
{
    if (ToolButton1) {
        ToolButton1->setChecked(!multi);
        ToolButton2->setChecked(multi);
    }
    if (ArticleListPanel)
        ArticleListPanel->setVisible(multi);
    actions.singleArticle->setChecked(!multi);
    actions.multiArticle->setChecked(multi);
}

void TForm1::ToolButton1Click()
{
    if (!m_list->MultiArticle) {
        setModeControls(false);
        return;
    }
    if (m_list->Count() >= 2) {
        if (State != stIdle) {
            ShowUserMessage(tr("Lectavox is currently speaking multiple articles and cannot switch to "
                               "Single-Article mode at this time.\n\nPlease wait for speaking to finish before "
                               "switching to Single-Article mode"),
                            mtError);
            setModeControls(true);
            return;
        }
        if (ShowUserMessage(tr("Switching to Single-Article mode will delete articles loaded in Lectavox (with "
                               "the exception of the current article).\nPress OK to continue, or Cancel to "
                               "remain in Multi-Article mode"),
                            mtConfirmation, QString(), 0, mbOKCancel) != mrOk) {
            setModeControls(true);
            return;
        }
    }
    UtilsClass::LogMessage("Entering Single-Article Mode");
    m_prefs->SetML_ListMode(0);
    m_list->MultiArticle = false;
    m_list->SetVisibleEntries(1);
    const int keep = m_list->Position();
    try {
        for (int i = m_list->Count() - 1; i >= 0; --i)
            if (i != keep) {
                m_list->DeleteEntry(m_list->Entry(i), true);
                ArticleDropDownList->removeItem(i);
            }
    } catch (const EMemoEntryLocked &) {
        ShowUserMessage(tr("This item is currently being read and cannot be deleted"), mtError);
    }
    m_prefs->SetCurrentArticleIndex(0);
    if (m_list->Count() == 0) {
        UtilsClass::LogMessage("Calling AddNew");
        AddNewArticle();
    }
    setModeControls(false);
    m_list->ScrollToTop(1);
    DisplayArticleHandler(m_list->CurrentEntry);
    ShowArticleCount();
    m_list->SaveInBackground();
}

void TForm1::ToolButton2Click()
{
    if (m_list->MultiArticle) {
        setModeControls(true);
        return;
    }
    UtilsClass::LogMessage("Entering Multi-Article Mode");
    m_prefs->SetML_ListMode(1);
    m_list->MultiArticle = true;
    m_list->SetVisibleEntries(1);
    m_list->DeleteBlankEntries(true);
    if (m_list->Count() == 0) {
        UtilsClass::LogMessage("Calling AddNew");
        AddNewArticle();
    }
    rebuildDropDown();
    setModeControls(true);
    ShowArticleCount();
}

void TForm1::ArticleDropDownListChange(int index)
{
    if (index < 0)
        return;
    m_list->ScrollToTop(index + 1);
    DisplayArticleHandler(m_list->Entry(index));
    ArticleDropDownList->setCurrentIndex(index);
    if (m_dropDownChosen && m_list->CurrentEntry)
        m_list->CurrentEntry->Editor()->setFocus();
    m_dropDownChosen = false;
}

bool TForm1::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ArticleDropDownList->view() && e->type() == QEvent::Hide) {
        // The list closes before the choice is reported; a closing without a choice is forgotten.
        m_dropDownChosen = true;
        QTimer::singleShot(0, this, [this] { m_dropDownChosen = false; });
    }
    if (watched == TitleEdit && (e->type() == QEvent::KeyPress || e->type() == QEvent::FocusIn)) {
        // The title of an article being read stays as it is, as its text does.
        const TMemoEntry *current = m_list->CurrentEntry;
        TitleEdit->setReadOnly(current && current->Locked);
    }
    if (watched == TitleEdit && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        // Characters a file name cannot hold, and the full stop, are refused.
        if (t.size() == 1 && QStringView(u"/\\?*:<>|\".").contains(t[0])) {
            QApplication::beep();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::TitleEditKeyUp()
{
    if (TitleEdit->text().isEmpty()) {
        TitleEdit->setText(MakeTitleUnique(m_prefs->DefaultArticleTitle()));
        TitleEdit->selectAll();
    }
    const int p = m_list->Position();
    if (p >= 0 && p < ArticleDropDownList->count())
        ArticleDropDownList->setItemText(p, TitleEdit->text());
    ArticleDropDownList->setCurrentIndex(p);
    if (TMemoEntry *e = m_list->Entry(p)) {
        e->Title = TitleEdit->text();
        e->Editor()->setAccessibleName(tr("Article: ") + e->Title);
    }
    m_list->ScheduleExport();
}

void TForm1::VoiceComboBoxChange(int index)
{
    UtilsClass::LogMessage("Entered VoiceComboBoxChange");
    try {
        TMemoEntry *e = m_list->CurrentEntry;
        const QString name = VoiceComboBox->itemText(index);
        TVoiceEntry *v = m_tts->Voices->FindVoiceExact(name);
        if (!v)
            throw Exception(QStringLiteral("FindVoice failed"));
        if (e) {
            e->VoiceName = name;
            m_list->ScheduleExport();
        }
        CurrentVoice = v;
        m_voiceBars->ShowVoice(v);
    } catch (const Exception &ex) {
        UtilsClass::LogMessageW(QStringLiteral("VoiceComboBoxChange Exception: ") + ex.Message());
        ShowUserMessage(tr("Error loading voice: ") + ex.Message(), mtError);
    }
    UtilsClass::LogMessage("Exit VoiceComboBoxChange");
}

void TForm1::InsertPause(const QString &seconds)
{
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e || !e->ExternalFileName.isEmpty() || e->Locked || e->ReadOnly)
        return;
    e->Editor()->SetSelText(QStringLiteral(" {{Pause=") + seconds + QStringLiteral("}} "));
}


void TForm1::updateEditMenu()
{
    TMemoEntry *e = m_list->CurrentEntry;
    const bool external = e && !e->ExternalFileName.isEmpty();
    actions.undo->setEnabled(e && !external && e->Editor()->CanUndo() && !e->Editor()->isReadOnly());
    actions.redo->setEnabled(e && !external && e->Editor()->CanRedo() && !e->Editor()->isReadOnly());
    const bool editorFocus = e && e->Editor()->hasFocus();
    const bool cut = editorFocus && !external && e->Editor()->SelLength() > 0;
    actions.cut->setEnabled(cut);
    actions.copy->setEnabled(!external && (cut || (TitleEdit->hasFocus() && TitleEdit->hasSelectedText())));
    actions.selectAll->setEnabled(e && e->TextLength() > 0);
    actions.setTitleFromSelection->setEnabled(e && !external && e->Editor()->SelLength() > 0);
    m_pauseMenu->setEnabled(e && !external && !e->Locked);
    actions.search->setEnabled(e != nullptr);
    actions.replace->setEnabled(e && !external && !e->Locked);
    actions.addBookmark->setEnabled(e && !external && !e->Locked);
    updatePasteCommands();
}

bool TForm1::currentArticleTakesPaste() const
{
    const TMemoEntry *e = m_list->CurrentEntry;
    return e && e->ExternalFileName.isEmpty() && !e->Locked;
}

void TForm1::updatePasteCommands()
{
    const TMemoEntry *e = m_list->CurrentEntry;
    const bool target = TitleEdit->hasFocus() || (e && e->Editor()->hasFocus());
    actions.paste->setEnabled(m_clipboardHasText && target && currentArticleTakesPaste());
    m_pasteButton->setEnabled(m_clipboardHasText && currentArticleTakesPaste());
}

void TForm1::Paste1Click()
{
    try {
        const QString text = QGuiApplication::clipboard()->text();
        TMemoEntry *e = m_list->CurrentEntry;
        if (TitleEdit->hasFocus()) {
            if (e && e->Locked)
                return; // the title of an article being read stays as it is
            TitleEdit->insert(text);
            const QString title = TMemoEntry::MakeTitle(TitleEdit->text(), m_prefs->DefaultFileNameLength());
            TitleEdit->setText(MakeTitleUnique(title));
            TitleEditKeyUp();
        } else if (e && e->Editor()->hasFocus() && currentArticleTakesPaste()) {
            e->Editor()->insertPlainText(text); // replaces the selection
        }
    } catch (const std::exception &ex) {
        UtilsClass::LogMessageW(QStringLiteral("Paste1Click Exception: ") + QString::fromUtf8(ex.what()));
    }
}

void TForm1::PasteBtnClick()
{
    // The button takes no focus: it pastes where the user was typing, else into the article.
    TMemoEntry *e = m_list->CurrentEntry;
    if (!TitleEdit->hasFocus() && e && currentArticleTakesPaste())
        e->Editor()->setFocus();
    Paste1Click();
}

void TForm1::articleContextMenu(const QPoint &pos)
{
    updateEditMenu();
    TMemoEntry *e = m_list->CurrentEntry;
    const QString sel = e ? e->Editor()->SelText() : QString();
    const bool paste = currentArticleTakesPaste();
    actions.paste->setEnabled(paste && m_clipboardHasText);
    m_pauseMenu->setEnabled(paste);
    m_voiceChangeMenu->setEnabled(paste);
    actions.deleteSelectedArticle->setEnabled(e && !e->Locked);
    actions.characterCodes->setEnabled(!sel.isEmpty());
    bool plain = !sel.isEmpty();
    for (const QChar c : sel)
        if (c.unicode() <= 32)
            plain = false;
    actions.lookUpDefinition->setEnabled(plain);
    actions.lookUpThesaurus->setEnabled(plain);
    actions.contextAddBookmark->setEnabled(actions.addBookmark->isEnabled());
    loadBookmarks(m_contextBookmarkMenu);
    if (auto *w = qobject_cast<QWidget *>(sender())) {
        PopupMenu1->popup(w->mapToGlobal(pos));
        // The first command is ready for the arrow keys and Enter.
        for (QAction *a : PopupMenu1->actions())
            if (a->isEnabled() && !a->isSeparator() && a->isVisible()) {
                PopupMenu1->setActiveAction(a);
                break;
            }
    }
}

void TForm1::fillVoiceChangeMenu()
{
    auto *menu = m_voiceChangeMenu;
    menu->clear();
    if (m_prefs->SapiVersion() != 1) {
        // Voice changes need every voice to speak through the same interface.
        QAction *a = menu->addAction(tr("(SAPI 5 only)"));
        connect(a, &QAction::triggered, this, [this] {
            ShowUserMessage(tr("The option to Insert Voice Changes is available only if Speech engines is set to "
                               "\"eSpeak NG only\".\n\rTo change this setting, select \"Voices and File Options\" "
                               "from the Options menu and\n\rchange the Speech engines list.\n\r\n\rThe Flite voices "
                               "will not be\n\ravailable after making this change."),
                            mtInformation);
        });
        gui::AssignMnemonics(menu);
        return;
    }
    for (int i = 0; i < m_tts->Voices->Count(); ++i) {
        const TVoiceEntry *v = m_tts->Voices->Item(i);
        QString name = v->Name;
        QAction *a = menu->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
        connect(a, &QAction::triggered, this, [this, name]() mutable {
            TMemoEntry *e = m_list->CurrentEntry;
            if (!e || !e->ExternalFileName.isEmpty() || e->Locked || e->ReadOnly)
                return;
            name.replace(QStringLiteral("ScanSoft"), QStringLiteral("Scansoft"));
            if (name.contains(QStringLiteral("NeoSpeech")))
                name.replace(0, 9, QStringLiteral("neospeech"));
            e->Editor()->SetSelText(QStringLiteral(" <voice required=\"name = ") + name + QStringLiteral("\">"));
        });
    }
    gui::AssignMnemonics(menu); // as far as letters go; a long list also finds items by typing
}

void TForm1::applyCustomisation()
{
    const TResellerSwitches &sw = m_prefs->Switches;
    // Navigation items by the switch.
    const bool vov = sw.VOVNavigationsEnabled;
    Actions &a = actions;
    const std::pair<QAction *, QKeySequence> navigation[] = {
        {a.nextLetter, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right)},
        {a.previousLetter, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left)},
        {a.nextWord, QKeySequence(Qt::CTRL | Qt::Key_Right)},
        {a.previousWord, QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {a.nextLine, QKeySequence(Qt::CTRL | Qt::Key_Down)},
        {a.previousLine, QKeySequence(Qt::CTRL | Qt::Key_Up)}};
    for (const auto &[command, keys] : navigation) {
        command->setVisible(vov);
        if (vov)
            command->setShortcut(keys);
    }
    for (QAction *command : {a.skipForwardBy, a.skipBackBy})
        command->setVisible(!vov);
    for (QAction *command : {a.skipForward, a.skipBack})
        command->setVisible(vov);
    actions.openFloppyFile->setVisible(sw.EnableReadFromFloppy);
    actions.appendCurrentArticle->setVisible(!sw.AppendFromFile.isEmpty());
    actions.reverseOrder->setVisible(sw.EnableReverseRead);

    // Toolbar buttons hidden by the user and by the distributor, and menu items hidden by the distributor.
    QStringList hiddenButtons = m_prefs->HiddenToolbarButtons();
    hiddenButtons += sw.HideToolbarButtons.split(u';', Qt::SkipEmptyParts);
    QToolBar *bar = m_toolBar;
    for (QAction *a : bar->actions())
        if (const auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            for (const QString &h : std::as_const(hiddenButtons))
                if (b->text().compare(h.trimmed(), Qt::CaseInsensitive) == 0)
                    a->setVisible(false);
    for (const QString &name : sw.HideMenuItems.split(u';', Qt::SkipEmptyParts))
        if (QAction *command = actions.ByName(name.trimmed()))
            command->setVisible(false);

    // Web addresses the distributor adds to the File menu: "caption;address".
    QMenu *file = menuBar()->actions().first()->menu();
    QAction *beforeExit = actions.exit;
    for (const QString &entry : sw.CustomFileMenus) {
        const QStringList parts = entry.split(u';');
        if (parts.size() != 2)
            continue;
        QAction *link = new QAction(parts[0].trimmed(), file);
        const QUrl url(parts[1].trimmed());
        connect(link, &QAction::triggered, this, [url] { os::openUrl(url); });
        file->insertAction(beforeExit, link);
    }

    // Every shown item gets an Alt key of its own in each menu it is in; the context menu,
    // which shares items with the Edit menu, fits its own around them.
    gui::AssignMnemonics(menuBar());
    gui::AssignMnemonics(PopupMenu1);
    gui::AssignMnemonics(SystemTray->Menu());
}

QString TForm1::UserDefinedPause()
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("TUserDefinedPause"));
    d.setWindowTitle(tr("User Defined Pause"));
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(tr("Pause (in seconds):"), &d);
    row->addWidget(label);
    auto *edit = new QLineEdit(m_prefs->UserDefinedPause(), &d);
    label->setBuddy(edit);
    edit->setAccessibleName(tr("Pause in seconds"));
    edit->selectAll();
    row->addWidget(edit);
    auto *buttons = new QDialogButtonBox(&d);
    buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    auto *col = new QVBoxLayout(&d);
    col->addLayout(row);
    col->addWidget(buttons);
    // A bad value keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        const QString text = edit->text();
        if (const QString problem = CheckPauseValue(text); !problem.isEmpty())
            ShowUserMessage(problem, mtError);
        else
            d.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return QString();
    m_prefs->SetUserDefinedPause(edit->text());
    m_prefs->Save();
    return edit->text();
}

QString TForm1::CheckPauseValue(const QString &text)
{
    bool number = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &number);
    if (!number)
        return text + tr(" is not a valid number");
    if (d <= 0)
        return tr("Pause value must be greater than 0");
    return QString();
}

void TForm1::applyArticleLook(const TextLook &look)
{
    m_list->SetArticleFont(look.font);
    m_list->SetFontColour(look.text);
    m_list->SetBackgroundColour(look.background);
    m_list->SetHighlightTextColour(look.highlightText);
    m_list->SetHighlightBackColour(look.highlightBackground);
}

void TForm1::btnFontClick()
{
    TLXFontDialog dialog(*m_prefs, this);
    dialog.SetLook(textlook::ArticleLook(*m_prefs));
    if (!dialog.Execute())
        return;
    const TextLook look = dialog.Look();
    textlook::StoreArticleLook(*m_prefs, look);
    m_prefs->Save();
    applyArticleLook(look);
    // The proofreader shows the articles' look unless it has one of its own.
    if (m_proofreader)
        m_proofreader->RefreshLook();
    StatusPanel0->Announce(tr("Article font and colours changed"));
}

void TForm1::LectavoxMP3Options1Click()
{
    m_prefs->Save();
    {
        TLXAppPrefForm dialog(*m_prefs, m_tts->GetVoiceNamesArray(), this);
        if (dialog.Execute() == QDialog::Accepted)
            StatusPanel0->Announce(tr("Options saved"));
    }
    m_toolbarLook->Apply();
    // The watcher and the menu item (also in the tray) follow the stored choice.
    m_clipboardArticles->ApplySettings();
}

void TForm1::PronunciationEditor1Click(const QString &word)
{
    if (!m_tts)
        return;
    TLexEditForm editor(*m_prefs, *m_tts, this);
    editor.InitialWord = word;
    editor.OnTestEnded = [this] { SetState(stIdle); };
    editor.exec();
    // The lexicon is read by every voice as it speaks: nothing to reload.
    if (editor.BasicModified || editor.AdvancedModified)
        StatusPanel0->Announce(tr("Pronunciations saved"));
}

void TForm1::VoicesandFileOptions1Click()
{
    if (State == stIdle)
        m_tts->ReleaseSapi5Voice();
    m_tts->SaveVoiceSettings(true);
    const QString defaultVoice = m_prefs->TTS_DefaultVoiceName();
    const int version = m_prefs->SapiVersion();
    m_prefs->Save();
    bool reloaded = false;
    {
        TLXTTSPrefForm dialog(*m_prefs, *m_tts, State == stIdle, this);
        dialog.OnTestEnded = [this] { SetState(stIdle); };
        if (dialog.Execute() != QDialog::Accepted)
            return;
        if ((reloaded = dialog.Reloaded())) {
            // The voices a reading (started by another program meanwhile) uses are replaced.
            m_reading->StopPlay(false);
            CurrentVoice = nullptr;
            dialog.AdoptReload();
        }
    }
    const QString chosen = m_prefs->TTS_DefaultVoiceName();
    if (reloaded) {
        fillVoiceBox();
        for (int i = 0; i < m_list->Count(); ++i)
            if (TMemoEntry *e = m_list->Entry(i); !m_tts->Voices->FindVoiceExact(e->VoiceName)) {
                e->VoiceName = chosen;
                m_list->ScheduleExport();
            }
        if (m_proofreader)
            m_proofreader->VoicesChanged();
    }
    if (m_prefs->SapiVersion() != version)
        ApplyShortcutMapping();
    FavoriteVoices = TVoiceChooser::FavoriteNames(*m_tts->Voices);
    m_voiceChooser.SetFavorites(FavoriteVoices);
    DisplayArticleHandler(m_list->CurrentEntry);
    if (chosen != defaultVoice && m_list->Count() > 0 &&
        ShowUserMessage(
            tr("The Default Voice was changed.  Would you like reset all currently loaded articles to use the "
               "new default voice ?"),
            mtConfirmation, QString(), 0, btn(mbYes) | btn(mbNo)) == mrYes) {
        for (int i = 0; i < m_list->Count(); ++i)
            m_list->Entry(i)->VoiceName = chosen;
        DisplayArticleHandler(m_list->CurrentEntry);
    }
    StatusPanel0->Announce(tr("Voices and file options saved"));
    if (m_automation)
        m_automation->TriggerServerEvent(2);
}

void TForm1::FileSplitter1Click()
{
    UtilsClass::LogMessage("Creating FileSplitter Dialog Object");
    {
        TFileSplitterClass_2 splitter(*m_prefs, m_prefs->Switches.TempDirectory, this);
        splitter.Execute();
    }
    UtilsClass::LogMessage("FileSplitter Dialog Object Freed");
}

void TForm1::BatchFileConverter1Click()
{
    if (State != stIdle)
        return;
    UtilsClass::LogMessage("Creating BatchTTSForm");
    TBatchTTSForm form(*m_tts, *m_prefs, FavoriteVoices, this, [this] { SetState(stIdle); });
    connect(&form, &TBatchTTSForm::runFinished, m_news, &Announcements::Tell);
    form.exec();
}
