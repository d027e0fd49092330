#include "gui/VoicePrefDialog.h"

#include "gui/BuddyLabel.h"
#include "audio/AudioFormats.h"
#include "text/SyncText.h"
#include "audio/ITunesUnit.h"
#include "gui/QualityCombos.h"
#include "speech/WavePostProcessing.h"
#include "gui/WorkingForm.h"
#include "settings/PreferenceUnit.h"
#include "speech/LanguageTable.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/Sapi5Unit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/GrabBaseClassUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>

using namespace QuillonTools;

namespace {

enum Bar { Pitch, Speed, Volume };
const char *const kBarNames[] = {"Pitch", "Speed", "Volume"};

// The data of a tree node: an engine's or a voice's position in the copies.
enum Kind { EngineNode = 1, VoiceNode = 2 };

} // namespace

TLXTTSPrefForm::TLXTTSPrefForm(TPreferences &prefs, TLectavoxTTS &tts, bool idle, QWidget *parent)
    : TBasePrefForm(prefs, parent), m_tts(tts), m_idle(idle)
{
    setObjectName(QStringLiteral("LXTTSPrefForm"));
    setWindowTitle(tr("Voices and File Options"));
    voicesPage();
    filesPage();
}

TLXTTSPrefForm::~TLXTTSPrefForm() = default;

void TLXTTSPrefForm::voicesPage()
{
    QWidget *p = AddPanel(1, tr("Engines / Voices"), "VoicesPanel");
    auto *column = new QVBoxLayout(p);
    SapiVersionCB = new QComboBox(p);
    SapiVersionCB->setObjectName(QStringLiteral("SapiVersionCB"));
    // The engines by name (the stored setting keeps its interface numbers: 0 older, 1 newer, 2 both).
    SapiVersionCB->addItems({tr("Flite only"), tr("eSpeak NG only"), tr("eSpeak NG and Flite")});
    SapiVersionCB->setEnabled(m_idle);
    column->addWidget(gui::BuddyLabel(p, tr("Speech &engines:"), SapiVersionCB));
    column->addWidget(SapiVersionCB);
    EngineVoicesTV = new QTreeWidget(p);
    EngineVoicesTV->setObjectName(QStringLiteral("EngineVoicesTV"));
    EngineVoicesTV->setHeaderHidden(true);
    EngineVoicesTV->setAccessibleName(tr("Engines and voices"));
    column->addWidget(EngineVoicesTV);
    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    auto button = [&](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, p);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    EnableButton = button(tr("&Enable"), "EnableButton");
    SetDefaultButton = button(tr("Set &Default"), "SetDefaultButton");
    TestButton = button(tr("&Test"), "TestButton");
    ResetButton = button(tr("Reset Defa&ults"), "ResetButton");
    ReloadButton = button(tr("Re&load Voices"), "ReloadButton");
    // A new catalogue replaces the voices a reading uses: only while nothing is read.
    ReloadButton->setEnabled(m_idle);
    connect(ReloadButton, &QPushButton::clicked, this, [this] { reloadVoices(SapiVersionCB->currentIndex()); });
    connect(SapiVersionCB, &QComboBox::currentIndexChanged, this, &TLXTTSPrefForm::versionChanged);
    auto *bars = new QGridLayout;
    column->addLayout(bars);
    QSlider **slots[] = {&TrkBarPitch, &TrkBarSpeed, &TrkBarVolume};
    for (int i = 0; i < 3; ++i) {
        auto *bar = new QSlider(Qt::Horizontal, p);
        bar->setObjectName(QStringLiteral("TrkBar") + QLatin1String(kBarNames[i]));
        const char *const captions[] = {QT_TR_NOOP("Pitch"), QT_TR_NOOP("Speed"), QT_TR_NOOP("Volume")};
        const char *const unsupported[] = {QT_TR_NOOP("Voice does not support pitch adjustment"),
                                           QT_TR_NOOP("Voice does not support speed adjustment"),
                                           QT_TR_NOOP("Voice does not support volume adjustment")};
        bars->addWidget(gui::BuddyLabel(p, tr(captions[i]), bar), i, 0);
        bars->addWidget(bar, i, 1);
        m_unsupported[i] = new QLabel(tr(unsupported[i]), p);
        m_unsupported[i]->hide();
        bars->addWidget(m_unsupported[i], i, 2);
        *slots[i] = bar;
        connect(bar, &QSlider::valueChanged, this, [this, i](int value) {
            if (TVoiceEntry *v = SelectedVoice())
                (i == Pitch ? v->Pitch : i == Speed ? v->Speed : v->Volume) = value;
        });
    }
    connect(EngineVoicesTV, &QTreeWidget::currentItemChanged, this, [this] {
        showVoiceSettings(SelectedVoice());
    });
    connect(EngineVoicesTV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, Qt::UserRole).toInt() != VoiceNode)
            return;
        if (SelectedVoice() && SelectedVoice()->Name == m_defaultVoice)
            MessageDialog(tr("%1 is the default voice").arg(m_defaultVoice), windowTitle(), mtError, btn(mbOK), this);
        else
            enableClick();
    });
    connect(EnableButton, &QPushButton::clicked, this, &TLXTTSPrefForm::enableClick);
    connect(SetDefaultButton, &QPushButton::clicked, this, &TLXTTSPrefForm::setDefaultClick);
    connect(TestButton, &QPushButton::clicked, this, &TLXTTSPrefForm::testClick);
    connect(ResetButton, &QPushButton::clicked, this, [this] {
        if (TVoiceEntry *v = SelectedVoice()) {
            TrkBarPitch->setValue(v->PitchDefault);
            TrkBarSpeed->setValue(v->SpeedDefault);
            TrkBarVolume->setValue(v->VolumeDefault);
        }
    });
}

void TLXTTSPrefForm::filesPage()
{
    QWidget *p = AddPanel(2, tr("File Options"), "FilesPanel");
    auto *column = new QVBoxLayout(p);
    FileFormatCBox = new QComboBox(p);
    FileFormatCBox->setObjectName(QStringLiteral("FileFormatCBox"));
    FileFormatCBox->addItems(audioformats::Labels());
    column->addWidget(gui::BuddyLabel(p, tr("Audio File &Format:"), FileFormatCBox));
    column->addWidget(FileFormatCBox);
    AudioQltyCbx = new QComboBox(p);
    AudioQltyCbx->setObjectName(QStringLiteral("AudioQltyCbx"));
    m_qualityLabel = gui::BuddyLabel(p, tr("&Bit / Sample Rate:"), AudioQltyCbx);
    column->addWidget(m_qualityLabel);
    column->addWidget(AudioQltyCbx);
    // The text with the times it is heard, written beside each audio file.
    SyncTextCbx = new QComboBox(p);
    SyncTextCbx->setObjectName(QStringLiteral("SyncTextCbx"));
    SyncTextCbx->addItems(synctext::Labels());
    column->addWidget(gui::BuddyLabel(p, tr("Synchronized &text:"), SyncTextCbx));
    column->addWidget(SyncTextCbx);
    cbxTTSWavRate = new QComboBox(p);
    cbxTTSWavRate->setObjectName(QStringLiteral("cbxTTSWavRate"));
    column->addWidget(gui::BuddyLabel(p, tr("&Write to File Speed:"), cbxTTSWavRate));
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(cbxTTSWavRate);
    auto *moreInfo = new QPushButton(tr("&More Info"), p);
    moreInfo->setAccessibleName(tr("More information on the write speed"));
    rateRow->addWidget(moreInfo);
    column->addLayout(rateRow);
    connect(moreInfo, &QPushButton::clicked, this, [this] {
        MessageDialog(tr("This setting controls the speed at which Lectavox attempts to save\r"
                         "to a file.  1x means reading is done at the same speed as reading aloud.\r"
                         "10x means reading to file takes 1 tenth the time.\r\r"
                         "This setting is configurable because it determines the amount of cpu\r"
                         "the speech engine will use.  At high settings it can cause system wide\r"
                         "problems, particularly if you're actively using other applications.  We\r"
                         "recommend starting with a value of 10, and if you want to increase it,\r"
                         "do it gradually."),
                      windowTitle(), mtInformation, btn(mbOK), this);
    });
    EditSilence = new QLineEdit(p);
    EditSilence->setObjectName(QStringLiteral("EditSilence"));
    EditSilence->setAccessibleDescription(tr("(Seconds)"));
    column->addWidget(gui::BuddyLabel(p, tr("&Silence at end of Audio File (Seconds):"), EditSilence));
    column->addWidget(EditSilence);
    OutDirEdit = new QLineEdit(p);
    OutDirEdit->setObjectName(QStringLiteral("OutDirEdit"));
    column->addWidget(gui::BuddyLabel(p, tr("Audio &Output Directory:"), OutDirEdit));
    auto *dirRow = new QHBoxLayout;
    dirRow->addWidget(OutDirEdit);
    auto *browse = new QPushButton(tr("B&rowse"), p);
    browse->setAccessibleName(tr("Browse for the output directory"));
    dirRow->addWidget(browse);
    column->addLayout(dirRow);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, tr("Audio Output Directory"), OutDirEdit->text(),
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (!folder.isEmpty())
            OutDirEdit->setText(folder);
    });
    for (const auto &[caption, setting] :
         {std::pair{QT_TR_NOOP("&Confirm Output Directory when writing Audio Files"),
                    "ShowOutputDirectoryConfirmation"},
          std::pair{QT_TR_NOOP("&Prompt Before Overwriting Audio Files"), "PromptOnOverwriteAudioFile"}}) {
        auto *c = new QCheckBox(tr(caption), p);

        Bind(c, setting);
        column->addWidget(c);
    }
    CbxImportITunes = new QCheckBox(tr("Add MP3 f&iles to a playlist:"), p);
    CbxImportITunes->setObjectName(QStringLiteral("CbxImportITunes"));
    EditITunesPlaylist = new QLineEdit(p);
    EditITunesPlaylist->setObjectName(QStringLiteral("EditITunesPlaylist"));
    EditITunesPlaylist->setAccessibleName(tr("Playlist"));
    column->addWidget(CbxImportITunes);
    column->addWidget(EditITunesPlaylist);
    connect(FileFormatCBox, &QComboBox::currentIndexChanged, this, &TLXTTSPrefForm::formatChanged);
}

void TLXTTSPrefForm::CustomLoadValues()
{
    m_engines = m_tts.Engines->Copy();
    m_voices = m_tts.Voices->Copy();
    for (int i = 0; i < m_voices->Count(); ++i)
        if (TVoiceEntry *v = m_voices->Item(i); v->Engine)
            v->Engine = m_engines->Item(m_tts.Engines->IndexOf(m_tts.Voices->Item(i)->Engine));
    m_defaultVoice = m_prefs.TTS_DefaultVoiceName();
    m_version = qBound(0, m_prefs.SapiVersion(), 2);
    m_showVersionInfo = m_prefs.ShowSapiVersionInfo();
    {
        const QSignalBlocker quiet(SapiVersionCB);
        SapiVersionCB->setCurrentIndex(m_version);
    }
    buildTree();
    {
        const QSignalBlocker quiet(FileFormatCBox);
        FileFormatCBox->setCurrentIndex(qBound(0, m_prefs.OUT_FileFormat(), audioformats::Count - 1));
    }
    SyncTextCbx->setCurrentIndex(qBound(0, m_prefs.OUT_SyncText(), synctext::KindCount - 1));
    QualityCombos::SetupQualityCombo(m_qualityLabel, AudioQltyCbx, m_prefs.AudioQuality(), FileFormatCBox->currentIndex(),
                                     m_prefs.SapiVersion());
    QualityCombos::FillConvRateCombo(cbxTTSWavRate);
    OutDirEdit->setText(m_prefs.OUT_Directory());
    EditSilence->setText(QLocale::c().toString(m_prefs.PauseAtWavEOF() / 1000.0));
    CbxImportITunes->setChecked(m_prefs.ImportITunes());
    EditITunesPlaylist->setText(m_prefs.ITunesPlaylist().trimmed().isEmpty() ? QStringLiteral("Lectavox") : m_prefs.ITunesPlaylist());
    const bool itunes = TITunes::IsITunesInstalled() && FileFormatCBox->currentIndex() == 1;
    CbxImportITunes->setEnabled(itunes);
    EditITunesPlaylist->setEnabled(itunes);
}

void TLXTTSPrefForm::buildTree()
{
    EngineVoicesTV->clear();
    QHash<QString, QTreeWidgetItem *> engineNodes;
    for (int i = 0; i < m_engines->Count(); ++i) {
        const TEngineEntry *e = m_engines->Item(i);
        if (engineNodes.contains(e->EngineName))
            continue;
        auto *node = new QTreeWidgetItem(EngineVoicesTV);
        node->setData(0, Qt::UserRole, EngineNode);
        node->setData(0, Qt::UserRole + 1, i);
        engineNodes.insert(e->EngineName, node);
    }
    for (int i = 0; i < m_voices->Count(); ++i) {
        const TVoiceEntry *v = m_voices->Item(i);
        if (!v->Engine || !engineNodes.contains(v->Engine->EngineName))
            continue;
        auto *node = new QTreeWidgetItem(engineNodes.value(v->Engine->EngineName));
        node->setData(0, Qt::UserRole, VoiceNode);
        node->setData(0, Qt::UserRole + 1, i);
    }
    // The captions say the state, for the eye and for screen readers.
    std::function<void(QTreeWidgetItem *)> caption = [&](QTreeWidgetItem *node) {
        const int index = node->data(0, Qt::UserRole + 1).toInt();
        if (node->data(0, Qt::UserRole).toInt() == EngineNode) {
            const TEngineEntry *e = m_engines->Item(index);
            node->setText(0, e->EngineName + (e->Enabled ? QString() : tr(" (disabled)")));
        } else {
            const TVoiceEntry *v = m_voices->Item(index);
            node->setText(0, v->Name + (v->Name == m_defaultVoice ? tr(" (default)")
                                        : v->Favorite             ? QString()
                                                                  : tr(" (disabled)")));
        }
        for (int c = 0; c < node->childCount(); ++c)
            caption(node->child(c));
    };
    for (int t = 0; t < EngineVoicesTV->topLevelItemCount(); ++t)
        caption(EngineVoicesTV->topLevelItem(t));
    // The engines are opened; the voices are leaves (expandAll would mark them expanded too,
    // and screen readers would say so of every voice).
    for (int t = 0; t < EngineVoicesTV->topLevelItemCount(); ++t)
        EngineVoicesTV->topLevelItem(t)->setExpanded(true);
    if (EngineVoicesTV->topLevelItemCount() > 0 && !EngineVoicesTV->currentItem())
        EngineVoicesTV->setCurrentItem(EngineVoicesTV->topLevelItem(0));
    showVoiceSettings(SelectedVoice());
}

TVoiceEntry *TLXTTSPrefForm::SelectedVoice() const
{
    const QTreeWidgetItem *node = EngineVoicesTV->currentItem();
    if (!node || node->data(0, Qt::UserRole).toInt() != VoiceNode || !m_voices)
        return nullptr;
    return m_voices->Item(node->data(0, Qt::UserRole + 1).toInt());
}

void TLXTTSPrefForm::showVoiceSettings(TVoiceEntry *voice)
{
    const bool isVoice = voice != nullptr;
    for (QWidget *w : {static_cast<QWidget *>(TestButton), static_cast<QWidget *>(SetDefaultButton), static_cast<QWidget *>(ResetButton),
                       static_cast<QWidget *>(TrkBarPitch), static_cast<QWidget *>(TrkBarSpeed), static_cast<QWidget *>(TrkBarVolume)})
        w->setEnabled(isVoice && !m_testing);
    TestButton->setEnabled(isVoice && m_idle);
    const QTreeWidgetItem *node = EngineVoicesTV->currentItem();
    bool disabled = false;
    if (node && node->data(0, Qt::UserRole).toInt() == EngineNode)
        disabled = !m_engines->Item(node->data(0, Qt::UserRole + 1).toInt())->Enabled;
    else if (voice)
        disabled = !voice->Favorite;
    EnableButton->setText(disabled ? tr("&Enable") : tr("Disabl&e"));
    EnableButton->setEnabled(node && !(voice && voice->Name == m_defaultVoice) && !m_testing);
    QSlider *bars[] = {TrkBarPitch, TrkBarSpeed, TrkBarVolume};
    for (int i = 0; i < 3; ++i) {
        bars[i]->show();
        m_unsupported[i]->hide();
    }
    if (!voice)
        return;
    if (voice->RangesUndetermined() && voice->SpeechAPI)
        voice->SpeechAPI->SetVoiceDefaultValues(voice);
    const bool supported[] = {voice->PitchSupported, voice->SpeedSupported, voice->VolumeSupported};
    const int mins[] = {voice->PitchMin, voice->SpeedMin, voice->VolumeMin}, maxs[] = {voice->PitchMax, voice->SpeedMax, voice->VolumeMax};
    const int values[] = {voice->Pitch, voice->Speed, voice->Volume};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker quiet(bars[i]);
        bars[i]->setVisible(supported[i]);
        m_unsupported[i]->setVisible(!supported[i]);
        bars[i]->setRange(mins[i], maxs[i]);
        bars[i]->setValue(values[i]);
        bars[i]->setAccessibleDescription(tr("%1 of %2").arg(values[i]).arg(maxs[i]));
    }
}

void TLXTTSPrefForm::enableClick()
{
    QTreeWidgetItem *node = EngineVoicesTV->currentItem();
    if (!node)
        return;
    if (TVoiceEntry *v = SelectedVoice()) {
        v->Favorite = !v->Favorite;
        if (v->Favorite && v->Engine)
            m_engines->SetEnabled(v->Engine->EngineName, true);
    } else {
        TEngineEntry *e = m_engines->Item(node->data(0, Qt::UserRole + 1).toInt());
        for (int i = 0; i < m_voices->Count(); ++i)
            if (const TVoiceEntry *v = m_voices->Item(i); e->Enabled && v->Name == m_defaultVoice && v->Engine &&
                                                          v->Engine->EngineName == e->EngineName) {
                MessageDialog(
                    tr("This engine cannot be disabled because it contains the default voice, [%1]").arg(v->Name),
                    windowTitle(), mtError, btn(mbOK), this);
                return;
            }
        const bool on = !e->Enabled;
        for (int i = 0; i < m_voices->Count(); ++i)
            if (TVoiceEntry *v = m_voices->Item(i); v->Engine && v->Engine->EngineName == e->EngineName)
                v->Favorite = on;
        m_engines->SetEnabled(e->EngineName, on);
    }
    const int kind = node->data(0, Qt::UserRole).toInt(), index = node->data(0, Qt::UserRole + 1).toInt();
    buildTree();
    // The same node stays selected.
    for (QTreeWidgetItemIterator it(EngineVoicesTV); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == kind && (*it)->data(0, Qt::UserRole + 1).toInt() == index)
            EngineVoicesTV->setCurrentItem(*it);
}

void TLXTTSPrefForm::setDefaultClick()
{
    TVoiceEntry *v = SelectedVoice();
    if (!v || v->Name == m_defaultVoice)
        return;
    m_defaultVoice = v->Name; // stored on OK
    v->Favorite = true;
    if (v->Engine)
        m_engines->SetEnabled(v->Engine->EngineName, true);
    const int index = EngineVoicesTV->currentItem()->data(0, Qt::UserRole + 1).toInt();
    buildTree();
    for (QTreeWidgetItemIterator it(EngineVoicesTV); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == VoiceNode && (*it)->data(0, Qt::UserRole + 1).toInt() == index)
            EngineVoicesTV->setCurrentItem(*it);
}

void TLXTTSPrefForm::testClick()
{
    UtilsClass::LogMessage("Entered TestButtonClick");
    if (m_testing) {
        m_tts.Stop();
        endTest();
        return;
    }
    TVoiceEntry *tested = SelectedVoice();
    if (!tested)
        return;
    // The controller's voice with the values edited here; a reloaded catalogue's own voice
    // speaks through the reload's adapter.
    TVoiceEntry *live = m_reloaded ? tested : m_tts.Voices->FindVoiceExact(tested->Name);
    if (!live)
        return;
    const int kept[] = {live->Pitch, live->Speed, live->Volume};
    live->Pitch = tested->Pitch;
    live->Speed = tested->Speed;
    live->Volume = tested->Volume;
    m_tts.SetWordPositionHandler(nullptr);
    m_tts.SetWordPositionExHandler(nullptr);
    m_tts.CurrentArticle = nullptr;
    m_savedDone = m_tts.OnTextDataDone; // the window's, given back when the test ends
    m_tts.OnTextDataDone = [this](TSpeechAPI *) { QMetaObject::invokeMethod(this, &TLXTTSPrefForm::endTest, Qt::QueuedConnection); };
    m_testing = true;
    EnableButton->setEnabled(false);
    ReloadButton->setEnabled(false);
    TestButton->setText(tr("S&top"));
    OKButton->setEnabled(false);
    CancelButton->setEnabled(false);
    m_tts.ReleaseSapi5Voice();
    const bool started = m_tts.Play(TestSentence(live->Engine ? live->Engine->Language : 0), live);
    live->Pitch = kept[0];
    live->Speed = kept[1];
    live->Volume = kept[2];
    if (!started)
        endTest();
}

void TLXTTSPrefForm::endTest()
{
    if (!m_testing)
        return;
    m_testing = false;
    m_tts.OnTextDataDone = std::exchange(m_savedDone, nullptr);
    m_tts.SetActive(false);
    if (m_reloaded) {
        // The voice and its adapter belong to this window's catalogue.
        m_tts.RunVoice = nullptr;
        m_tts.SpeechAPI = nullptr;
    }
    TestButton->setText(tr("&Test"));
    ReloadButton->setEnabled(m_idle);
    OKButton->setEnabled(true);
    CancelButton->setEnabled(true);
    showVoiceSettings(SelectedVoice());
    if (OnTestEnded)
        OnTestEnded();
}

bool TLXTTSPrefForm::Testing() const { return m_testing; }

void TLXTTSPrefForm::formatChanged()
{
    const int format = FileFormatCBox->currentIndex();
    if (format == 2 && !TLectavoxTTS::CanCreateWMAEncoder()) {
        const QSignalBlocker quiet(FileFormatCBox);
        FileFormatCBox->setCurrentIndex(qBound(0, m_prefs.OUT_FileFormat(), audioformats::Count - 1));
        MessageDialog(
            tr("To enable WMA encoding within Lectavox, you must download and install a small encoding program."),
            windowTitle(), mtError, btn(mbOK), this);
        return;
    }
    if (format != 1)
        CbxImportITunes->setChecked(false);
    const bool itunes = TITunes::IsITunesInstalled() && format == 1;
    CbxImportITunes->setEnabled(itunes);
    EditITunesPlaylist->setEnabled(itunes);
    QualityCombos::SetupQualityCombo(m_qualityLabel, AudioQltyCbx, AudioQltyCbx->currentText(), format, SapiVersionCB->currentIndex());
}

QString TLXTTSPrefForm::SilenceProblem(const QString &text)
{
    double v = 0;
    try {
        v = UtilsClass::MyStrToFloat(text);
    } catch (const std::exception &) {
        return tr("The valud specified for 'Silence at End of Audio File' is not a valid number");
    }
    if (v < 0)
        return tr("Silence at End of Audio File must be 0 or greater");
    // The pause is kept in milliseconds in an integer; a minute is plenty.
    if (v > 60)
        return tr("Silence at End of Audio File cannot exceed 60 seconds");
    return {};
}

bool TLXTTSPrefForm::ValidateControl(QWidget *control)
{
    if (control == OutDirEdit) {
        // Every file run writes here: a blank folder would fail each of them later.
        const QString folder = OutDirEdit->text().trimmed();
        if (folder.isEmpty())
            return Refuse(OutDirEdit, tr("Output Directory cannot be blank"));
        if (!QFileInfo(folder).isDir())
            return Refuse(OutDirEdit, tr("The output directory %1 does not exist.").arg(folder));
        if (!QFileInfo(folder).isWritable())
            return Refuse(OutDirEdit, tr("The output directory %1 cannot be written.").arg(folder));
    } else if (control == EditSilence) {
        if (const QString problem = SilenceProblem(EditSilence->text()); !problem.isEmpty())
            return Refuse(EditSilence, problem);
    } else if (control == EditITunesPlaylist) {
        if (CbxImportITunes->isChecked() && EditITunesPlaylist->text().trimmed().isEmpty())
            return Refuse(EditITunesPlaylist,
                          tr("ITunes playlist name cannot be blank.  Enter a playlist name for Lectavox to "
                             "update with audio files.\r\nLectavox will create the playlist automatically "
                             "if it does not exist."));
    }
    return true;
}

void TLXTTSPrefForm::CustomSaveValues()
{
    // The edited values go into the controller's own entries (the catalogue keeps its shape);
    // a reloaded catalogue is handed over whole by AdoptReload.
    for (int i = 0; !m_reloaded && i < m_voices->Count() && i < m_tts.Voices->Count(); ++i) {
        const TVoiceEntry *from = m_voices->Item(i);
        TVoiceEntry *to = m_tts.Voices->Item(i);
        to->Favorite = from->Favorite;
        to->Pitch = from->Pitch;
        to->Speed = from->Speed;
        to->Volume = from->Volume;
    }
    for (int i = 0; !m_reloaded && i < m_engines->Count() && i < m_tts.Engines->Count(); ++i)
        m_tts.Engines->Item(i)->Enabled = m_engines->Item(i)->Enabled;
    if (!m_reloaded)
        m_tts.SaveVoiceSettings(false);
    m_prefs.SetTTS_DefaultVoiceName(m_defaultVoice);
    if (SapiVersionCB->currentIndex() != m_prefs.SapiVersion()) {
        m_prefs.SetSapiVersion(SapiVersionCB->currentIndex());
        m_prefs.Switches.InitSapi4 = SapiVersionCB->currentIndex() != 1;
        m_prefs.Switches.InitSapi5 = SapiVersionCB->currentIndex() != 0;
    }
    m_prefs.SetShowSapiVersionInfo(m_showVersionInfo);
    m_prefs.SetOUT_FileFormat(FileFormatCBox->currentIndex());
    m_prefs.SetOUT_SyncText(SyncTextCbx->currentIndex());
    m_prefs.SetAudioQuality(AudioQltyCbx->currentText());
    m_prefs.SetTTS_WaveConvRate(QualityLists::ConversionRateOfItem(cbxTTSWavRate->currentText()));
    m_prefs.SetOUT_Directory(OutDirEdit->text().trimmed());
    try {
        m_prefs.SetPauseAtWavEOF(int(std::lround(UtilsClass::MyStrToFloat(EditSilence->text()) * 1000)));
    } catch (const std::exception &) {
        // Checked before saving; a value that cannot be read keeps the stored one.
    }
    m_prefs.SetImportITunes(CbxImportITunes->isChecked());
    m_prefs.SetITunesPlaylist(EditITunesPlaylist->text().trimmed().isEmpty() ? QStringLiteral("Lectavox") : EditITunesPlaylist->text());
}

void TLXTTSPrefForm::reject()
{
    // A test still speaking is stopped before the window goes.
    if (m_testing) {
        m_tts.Stop();
        endTest();
    }
    TBasePrefForm::reject();
}

QString TLXTTSPrefForm::TestSentence(int languageId)
{
    GrabBaseClass sentences;
    QString sentence;
    try {
        if (sentences.LoadFromFile(UtilsClass::ProgramFolder() + QStringLiteral("AudioTest.chl")).isEmpty())
            sentence = sentences.GetValue(QStringLiteral("/"), LanguageTable::LanguageCode(languageId)).trimmed();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("AudioTest.chl: ") + ExceptionText(e));
    }
    return sentence.isEmpty() ? QStringLiteral("Thanks for trying Lectavox.") : sentence;
}

// ---- interface choice and reload ----------------------------------------------------

namespace {

// "SAPI Version Info": what the choice means. True to go on; `showAgain` is cleared when the
// user asks not to see it again.
bool confirmVersionInfo(QWidget *over, bool &showAgain)
{
    QDialog info(over);
    info.setObjectName(QStringLiteral("SapiVersionInfoForm"));
    info.setWindowTitle(TLXTTSPrefForm::tr("Speech Engines"));
    auto *column = new QVBoxLayout(&info);
    auto *text = new QLabel(
        TLXTTSPrefForm::tr(
            "Lectavox speaks with two speech engines.\n\n"
            "Flite has small, fast voices.\n\n"
            "eSpeak NG has voices for many languages. Inserted voice changes, the lexicon and the fine "
            "speed settings for files need it.\n\n"
            "\"eSpeak NG and Flite\" offers the voices of both.\n\nChanging this setting loads the voices again."),
        &info);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    column->addWidget(text);
    auto *never = new QCheckBox(TLXTTSPrefForm::tr("&Disable this dialog in the future"), &info);
    never->setObjectName(QStringLiteral("DisableCheckBox"));
    column->addWidget(never);
    auto *buttons = new QDialogButtonBox(&info);
    QPushButton *proceed = buttons->addButton(TLXTTSPrefForm::tr("&Proceed"), QDialogButtonBox::AcceptRole);
    proceed->setObjectName(QStringLiteral("ProceedButton"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &info, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &info, &QDialog::reject);
    column->addWidget(buttons);
    proceed->setDefault(true);
    info.adjustSize();
    info.move(over->geometry().center() - info.rect().center());
    if (info.exec() != QDialog::Accepted)
        return false;
    if (never->isChecked())
        showAgain = false;
    return true;
}

} // namespace

void TLXTTSPrefForm::versionChanged()
{
    const int chosen = SapiVersionCB->currentIndex();
    if (chosen == m_version)
        return;
    m_tts.ReleaseSapi5Voice();
    if (m_showVersionInfo && !confirmVersionInfo(this, m_showVersionInfo)) {
        const QSignalBlocker quiet(SapiVersionCB);
        SapiVersionCB->setCurrentIndex(m_version);
        formatChanged();
        return;
    }
    reloadVoices(chosen);
}

void TLXTTSPrefForm::reloadVoices(int version)
{
    static const char *const kMessages[] = {"Loading SAPI4 Voices ...", "Loading SAPI5 Voices ...", "Loading SAPI4 and SAPI5 voices ..."};
    auto *working = new TWorkingForm(this);
    auto cancelled = std::make_shared<bool>(false);
    connect(working, &TWorkingForm::cancelRequested, this, [cancelled] { *cancelled = true; });
    working->Begin(QLatin1String(kMessages[qBound(0, version, 2)]), 0);
    // The catalogue is loaded once the working window has been shown (unless it was cancelled
    // before that).
    QTimer::singleShot(0, this, [this, working, version, cancelled] {
        bool loaded = false, fatal = false;
        try {
            if (!*cancelled) {
                loadCatalogue(version);
                loaded = true;
            }
        } catch (const ESpeechAPICreateException &e) {
            UtilsClass::LogMessageW(QStringLiteral("ReloadVoices: ") + ExceptionText(e));
            UtilsClass::LaunchWebURL(QStringLiteral("URL_SAPI_ERROR_INFO"), TLectavoxTTS::SapiHelpUrl());
            MessageDialog(ExceptionText(e), windowTitle(), mtError, btn(mbOK), this);
        } catch (const std::exception &e) {
            const QString message =
                tr("Fatal error occurred, Preferences Dialog will exit. Error: ") + ExceptionText(e);
            UtilsClass::LogMessageW(message);
            MessageDialog(message, windowTitle(), mtError, btn(mbOK), this);
            fatal = true;
        }
        delete working;
        if (fatal) {
            done(9);
        } else {
            const QSignalBlocker quiet(SapiVersionCB);
            SapiVersionCB->setCurrentIndex(m_version);
            formatChanged();
            raise();
            activateWindow();
        }
        Q_EMIT ReloadFinished(loaded);
    });
}

void TLXTTSPrefForm::loadCatalogue(int version)
{
    if (version != 0)
        m_tts.TestCreateAdapter(QStringLiteral("Sapi5"));
    // "Use Both" on a build without the SAPI4 service uses SAPI5 alone, as at start-up.
    if (version == 0 || (version == 2 && TLectavoxTTS::Sapi4Factory))
        m_tts.TestCreateAdapter(QStringLiteral("Sapi4"));
    // A controller of its own, made for the chosen interfaces, loads the voices.
    TResellerSwitches &switches = m_prefs.Switches;
    const bool kept4 = switches.InitSapi4, kept5 = switches.InitSapi5;
    switches.InitSapi4 = version != 1;
    switches.InitSapi5 = version != 0;
    std::unique_ptr<TLectavoxTTS> loader;
    try {
        loader = std::make_unique<TLectavoxTTS>();
        loader->Initialize(false);
    } catch (const std::exception &e) {
        switches.InitSapi4 = kept4;
        switches.InitSapi5 = kept5;
        UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS.Create Exception: ") + ExceptionText(e));
        throw;
    }
    switches.InitSapi4 = kept4;
    switches.InitSapi5 = kept5;
    if (loader->Voices->Count() == 0)
        throw ESpeechAPICreateException(tr("No voices were found for the chosen speech interface."));
    loader->LoadVoiceSettings();
    // A test still speaking uses the voices about to go.
    if (m_testing) {
        m_tts.Stop();
        endTest();
    }
    EngineVoicesTV->clear();
    m_engines = std::move(loader->Engines);
    m_voices = std::move(loader->Voices);
    m_newSapi5 = std::move(loader->Sapi5API);
    m_newSapi4 = std::move(loader->Sapi4API);
    for (TSpeechAPI *api : {static_cast<TSpeechAPI *>(m_newSapi5.get()), m_newSapi4.get()})
        if (api)
            api->Filter = m_tts.Filter.get();
    loader.reset();
    m_reloaded = true;
    m_version = version;
    // The default voice must be a voice that is offered.
    const TVoiceEntry *current = m_voices->FindVoiceExact(m_defaultVoice);
    if (!current || !current->Favorite) {
        m_defaultVoice.clear();
        for (int i = 0; i < m_voices->Count() && m_defaultVoice.isEmpty(); ++i)
            if (m_voices->Item(i)->Favorite)
                m_defaultVoice = m_voices->Item(i)->Name;
    }
    buildTree();
}

void TLXTTSPrefForm::AdoptReload()
{
    if (!m_reloaded)
        return;
    m_tts.AdoptCatalogue(std::move(m_engines), std::move(m_voices), std::move(m_newSapi5), std::move(m_newSapi4));
    m_reloaded = false;
    m_tts.SaveVoiceSettings(true);
}
