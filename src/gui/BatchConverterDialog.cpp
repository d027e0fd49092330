#include "gui/BatchConverterDialog.h"

#include "audio/ITunesUnit.h"
#include "audio/AudioFormats.h"
#include "documents/FileOpenFilterHelper.h"
#include "gui/QualityCombos.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/FileUtils.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace QuillonTools;

namespace {

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// ---- status window ----------------------------------------------------------------------

TBatchWorkingDialog::TBatchWorkingDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BatchWorkingDialog"));
    setWindowTitle(tr("Batch Conversion Status"));
    // No caption buttons: the run ends by Cancel, and a finished run by OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto label = [&](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
        layout->addWidget(l);
        return l;
    };
    m_main = label("MainStatusLbl");
    QFont big = m_main->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_main->setFont(big);
    m_status1 = label("Status1Lbl");
    m_status2 = label("Status2Lbl");
    m_status3 = label("Status3Lbl");
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setAccessibleName(tr("Progress"));
    layout->addWidget(m_bar);
    m_text = label("TextProgress1");
    m_text->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OkBtn"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_main->setText(tr("Processing cancel request ..."));
        m_cancel->setEnabled(false);
        if (OnCancel)
            OnCancel();
    });
}

void TBatchWorkingDialog::Begin()
{
    m_running = true;
    m_ok->setEnabled(false);
    m_cancel->setEnabled(true);
    for (QLabel *l : {m_main, m_status1, m_status2, m_status3})
        l->clear();
    ResetProgress();
    ShowTextProgress(false);
}

void TBatchWorkingDialog::ShowFinished(const QString &summary)
{
    m_running = false;
    m_cancel->setEnabled(false);
    m_ok->setEnabled(true);
    ResetProgress();
    m_bar->setValue(100); // a finished run shows a full bar, not an empty one
    ShowTextProgress(false);
    m_main->setText(tr("Finished"));
    m_status1->setText(summary);
    m_status2->clear();
    m_status3->clear();
    m_ok->setFocus();
}

void TBatchWorkingDialog::SetMainStatus(const QString &text) { m_main->setText(text); }
void TBatchWorkingDialog::SetStatus1(const QString &text) { m_status1->setText(text); }
void TBatchWorkingDialog::SetStatus2(const QString &text) { m_status2->setText(text); }
void TBatchWorkingDialog::SetStatus3(const QString &text) { m_status3->setText(text); }

void TBatchWorkingDialog::ResetProgress()
{
    m_bar->setValue(0);
    m_text->clear();
}

void TBatchWorkingDialog::SetProgress(int percent)
{
    ShowTextProgress(false);
    m_bar->setValue(qBound(0, percent, 100));
}

void TBatchWorkingDialog::SetProgressText(const QString &text)
{
    m_text->setText(text);
    // The bar shows how much of the text is spoken; the size shows only until it moves.
    if (m_bar->value() == 0)
        ShowTextProgress(true);
}

void TBatchWorkingDialog::ShowTextProgress(bool text)
{
    m_text->setVisible(text);
    m_bar->setVisible(!text);
}

void TBatchWorkingDialog::FileConverted(int, const QString &output)
{
    m_status3->setText(tr("Written: %1").arg(QFileInfo(output).fileName()));
}

bool TBatchWorkingDialog::AskContinue(const BatchFailure &failure) { return OnFailure && OnFailure(failure); }

void TBatchWorkingDialog::RunEnded(End how)
{
    m_running = false;
    if (OnEnded)
        OnEnded(how);
}

void TBatchWorkingDialog::closeEvent(QCloseEvent *event)
{
    // Only OK (a finished run) or the converter closes it.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TBatchWorkingDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is Cancel while a run goes on, and OK once it finished.
    if (event->key() == Qt::Key_Escape) {
        if (m_running && m_cancel->isEnabled())
            m_cancel->click();
        else if (!m_running)
            accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- converter window ---------------------------------------------------------------------

TBatchTTSForm::TBatchTTSForm(TLectavoxTTS &tts, TPreferences &prefs, const QStringList &favorites, QWidget *parent,
                             std::function<void()> setIdle)
    : QDialog(parent), m_tts(tts), m_prefs(prefs), m_favorites(favorites), m_voiceTurns(std::make_shared<TVoiceChooser>()),
      m_setIdle(std::move(setIdle))
{
    m_voiceTurns->SetFavorites(m_favorites);
    setObjectName(QStringLiteral("BatchTTSForm"));
    setWindowTitle(tr("Batch File Converter"));
    buildControls();
    loadSettings();
}

void TBatchTTSForm::buildControls()
{
    auto *grid = new QGridLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({tr("Filename")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *listLabel = buddyLabel(tr("F&iles to convert:"), ListView1);
    // Item views take no name from a buddy label.
    ListView1->setAccessibleName(tr("Files to convert"));
    grid->addWidget(listLabel, 0, 0, 1, 3);
    grid->addWidget(ListView1, 1, 0, 1, 3);

    auto *listButtons = new QVBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    AddFilesBtn = button("AddFilesBtn", tr("&Add Files"));
    ClearSelectedBtn = button("ClearSelectedBtn", tr("&Remove Selected"));
    ClearListBtn = button("ClearListBtn", tr("Remove A&ll"));
    ConvertBtn = button("ConvertBtn", tr("&Convert"));
    ExitBtn = button("ExitBtn", tr("E&xit"));
    for (QPushButton *b : {AddFilesBtn, ClearSelectedBtn, ClearListBtn})
        listButtons->addWidget(b);
    listButtons->addStretch();
    grid->addLayout(listButtons, 1, 3);

    OutputDirEdit = new QLineEdit(this);
    OutputDirEdit->setObjectName(QStringLiteral("OutputDirEdit"));
    BrowseBtn = button("BrowseBtn", tr("&Browse"));
    BrowseBtn->setAccessibleDescription(tr("Choose the output directory"));
    grid->addWidget(buddyLabel(tr("&Output Directory:"), OutputDirEdit), 2, 0);
    grid->addWidget(OutputDirEdit, 2, 1, 1, 2);
    grid->addWidget(BrowseBtn, 2, 3);

    auto combo = [&](const char *name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        return c;
    };
    PDFEncodingCbx = combo("PDFEncodingCbx", {tr("Default"), tr("Unicode")});
    FileFormatCbx = combo("FileFormatCbx", audioformats::Labels());
    AudioQltyCbx = combo("AudioQltyCbx", {});
    VoiceSelectionCbx = combo("VoiceSelectionCbx", {tr("Select"), tr("Random"), tr("Round Robin")});
    VoiceCaptionCbx = combo("VoiceCaptionCbx", {});
    AudioQltyLbl = buddyLabel(tr("Audio &Quality:"), AudioQltyCbx);
    VoiceCaptionLbl = buddyLabel(tr("&Voice:"), VoiceCaptionCbx);
    grid->addWidget(buddyLabel(tr("&PDF Text Encoding:"), PDFEncodingCbx), 3, 0);
    grid->addWidget(PDFEncodingCbx, 3, 1);
    grid->addWidget(buddyLabel(tr("Audio File &Format:"), FileFormatCbx), 4, 0);
    grid->addWidget(FileFormatCbx, 4, 1);
    grid->addWidget(AudioQltyLbl, 5, 0);
    grid->addWidget(AudioQltyCbx, 5, 1);
    grid->addWidget(buddyLabel(tr("Voice &Selection"), VoiceSelectionCbx), 6, 0);
    grid->addWidget(VoiceSelectionCbx, 6, 1);
    grid->addWidget(VoiceCaptionLbl, 7, 0);
    grid->addWidget(VoiceCaptionCbx, 7, 1, 1, 2);

    CbxImportITunes = new QCheckBox(tr("Add MP3 files to a pla&ylist:"), this);
    CbxImportITunes->setObjectName(QStringLiteral("CbxImportITunes"));
    EditITunesPlaylist = new QLineEdit(this);
    EditITunesPlaylist->setObjectName(QStringLiteral("EditITunesPlaylist"));
    EditITunesPlaylist->setAccessibleName(tr("Playlist name"));
    grid->addWidget(CbxImportITunes, 8, 0);
    grid->addWidget(EditITunesPlaylist, 8, 1, 1, 2);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ConvertBtn);
    bottom->addWidget(ExitBtn);
    grid->addLayout(bottom, 9, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    resize(640, 520);

    connect(AddFilesBtn, &QPushButton::clicked, this, &TBatchTTSForm::AddFilesBtnClick);
    connect(ClearSelectedBtn, &QPushButton::clicked, this, &TBatchTTSForm::ClearSelectedBtnClick);
    connect(ClearListBtn, &QPushButton::clicked, this, &TBatchTTSForm::ClearListBtnClick);
    connect(ConvertBtn, &QPushButton::clicked, this, &TBatchTTSForm::ConvertBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TBatchTTSForm::ExitBtnClick);
    connect(BrowseBtn, &QPushButton::clicked, this, &TBatchTTSForm::BrowseBtnClick);
    connect(FileFormatCbx, &QComboBox::currentIndexChanged, this, &TBatchTTSForm::fileFormatChanged);
    connect(VoiceSelectionCbx, &QComboBox::currentIndexChanged, this, &TBatchTTSForm::voiceSelectionChanged);
}

void TBatchTTSForm::loadSettings()
{
    m_inputDir = m_prefs.BatchInputDir().trimmed().isEmpty() ? m_prefs.OpenDlgInitialDir() : m_prefs.BatchInputDir();
    const QString output = m_prefs.BatchOutputDir().trimmed().isEmpty() ? m_prefs.ResultFolder() : m_prefs.BatchOutputDir();
    m_savedQuality = m_prefs.AudioQuality();
    m_savedFormat = m_prefs.OUT_FileFormat();
    PDFEncodingCbx->setCurrentIndex(qBound(0, m_prefs.BatchPDFTextEncoding(), 1));
    CbxImportITunes->setChecked(m_prefs.BatchImportITunes());
    EditITunesPlaylist->setText(m_prefs.BatchITunesPlaylist().trimmed().isEmpty() ? QStringLiteral("Lectavox")
                                                                                  : m_prefs.BatchITunesPlaylist());
    m_iTunesAvailable = TITunes::IsITunesInstalled();
    OutputDirEdit->setText(output);
    const QSignalBlocker blockFormat(FileFormatCbx), blockSelection(VoiceSelectionCbx);
    FileFormatCbx->setCurrentIndex(qBound(0, m_prefs.BatchFileFormat(), audioformats::Count - 1));
    VoiceSelectionCbx->setCurrentIndex(qBound(0, m_prefs.BatchVoiceSelection(), 2));
    CbxImportITunes->setEnabled(m_iTunesAvailable && FileFormatCbx->currentIndex() == 1);
    EditITunesPlaylist->setEnabled(CbxImportITunes->isEnabled());
    voiceSelectionChanged();
    fillLists();
}

void TBatchTTSForm::fillLists()
{
    QualityCombos::SetupQualityCombo(AudioQltyLbl, AudioQltyCbx, m_prefs.BatchAudioQuality(), FileFormatCbx->currentIndex(),
                                     m_prefs.SapiVersion() == 1 ? 0 : 1);
    // The favourite voices, else every voice; the default voice selected.
    const QSignalBlocker block(VoiceCaptionCbx);
    QStringList voices = m_favorites;
    if (voices.isEmpty())
        for (int i = 0; i < m_tts.Voices->Count(); ++i)
            voices << m_tts.Voices->Item(i)->Name;
    VoiceCaptionCbx->addItems(voices);
    const int current = VoiceCaptionCbx->findText(m_prefs.TTS_DefaultVoiceName());
    VoiceCaptionCbx->setCurrentIndex(current >= 0 ? current : 0);
}

TBatchTTSForm::~TBatchTTSForm()
{
    // A run still going is ended before the window and its status window go.
    m_converter.reset();
    m_prefs.SetAudioQuality(m_savedQuality);
    m_prefs.SetOUT_FileFormat(m_savedFormat);
    m_prefs.Save();
    UtilsClass::LogMessage("BatchTTSForm Freed");
}

void TBatchTTSForm::fileFormatChanged()
{
    const int format = FileFormatCbx->currentIndex();
    QualityCombos::SetupQualityCombo(AudioQltyLbl, AudioQltyCbx, m_prefs.BatchAudioQuality(), format,
                                     m_prefs.SapiVersion() == 1 ? 0 : 1);
    if (format != 1)
        CbxImportITunes->setChecked(false);
    CbxImportITunes->setEnabled(format == 1 && m_iTunesAvailable);
    EditITunesPlaylist->setEnabled(CbxImportITunes->isEnabled());
}

void TBatchTTSForm::voiceSelectionChanged()
{
    const bool select = VoiceSelectionCbx->currentIndex() == TVoiceChooser::Select;
    VoiceCaptionLbl->setEnabled(select);
    VoiceCaptionCbx->setEnabled(select);
}

void TBatchTTSForm::AddFiles(QStringList files)
{
    files.sort();
    for (const QString &f : std::as_const(files))
        if (TFileUtils::HoldsNoText(f))
            throw Exception(tr("The file \"%1\" has 0 length").arg(QFileInfo(f).fileName()));
    const QStringList listed = Files();
    for (const QString &f : std::as_const(files)) {
        if (listed.contains(f))
            continue;
        auto *row = new QTreeWidgetItem(ListView1, {f});
        row->setData(0, Qt::UserRole, f);
    }
}

QStringList TBatchTTSForm::Files() const
{
    QStringList files;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        files << ListView1->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return files;
}

void TBatchTTSForm::AddFilesBtnClick()
{
    UtilsClass::LogMessage("Entered AddFilesClick");
    TFileOpenFilterHelper filter(m_prefs.BatchFileOpenType());
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "Text files")),
                           QStringLiteral("*.txt"), QStringLiteral("*.TXT"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "Word files")),
                           QStringLiteral("*.doc;*.docx;*.odt"), QStringLiteral("*.DOC;*.DOCX;*.ODT"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "RTF files")),
                           QStringLiteral("*.rtf"), QStringLiteral("*.RTF"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "PDF files")),
                           QStringLiteral("*.pdf"), QStringLiteral("*.PDF"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "HTML files")),
                           QStringLiteral("*.html"), QStringLiteral("*.HTML;*.HTM"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "EPUB books")),
                           QStringLiteral("*.epub"), QStringLiteral("*.EPUB"));
    filter.AddAllFilter();
    QFileDialog dialog(this, tr("Add Files"), m_inputDir);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filter.NameFilters());
    if (filter.LastChosenIndex() > 0)
        dialog.selectNameFilter(filter.NameFilters().value(filter.LastChosenIndex() - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        m_prefs.SetBatchFileOpenType(filter.FilterName(filter.IndexOfNameFilter(dialog.selectedNameFilter())));
        m_inputDir = QFileInfo(dialog.selectedFiles().first()).absolutePath();
        m_prefs.SetBatchInputDir(m_inputDir);
        AddFiles(dialog.selectedFiles());
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("AddFiles Exception: ") + ExceptionText(e));
        showError(ExceptionText(e));
    }
}

void TBatchTTSForm::ClearSelectedBtnClick()
{
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    if (selected.isEmpty()) {
        showError(tr("Select one or more files to be cleared"));
        return;
    }
    qDeleteAll(selected);
}

void TBatchTTSForm::ClearListBtnClick()
{
    if (ListView1->topLevelItemCount() == 0)
        return;
    if (MessageDialog(tr("This will remove all files from the Batch Conversion list.  Press OK to continue"),
                      windowTitle(), mtConfirmation, mbOKCancel, this) == mrOk)
        ListView1->clear();
}

void TBatchTTSForm::BrowseBtnClick()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Output Directory"), OutputDirEdit->text());
    if (!chosen.isEmpty())
        OutputDirEdit->setText(QDir::toNativeSeparators(chosen));
}

void TBatchTTSForm::ExitBtnClick()
{
    if (m_converter && m_converter->Running())
        return;
    if (m_setIdle)
        m_setIdle();
    accept();
}

void TBatchTTSForm::reject()
{
    // Escape or the close button while a run goes on: the run is cancelled first.
    if (m_converter && m_converter->Running()) {
        m_converter->Cancel();
        return;
    }
    QDialog::reject();
}

BatchOptions TBatchTTSForm::options() const
{
    BatchOptions o;
    o.OutputDir = OutputDirEdit->text().trimmed();
    o.Format = FileFormatCbx->currentIndex();
    o.Quality = AudioQltyCbx->currentText();
    o.VoiceSelection = VoiceSelectionCbx->currentIndex();
    o.Voice = VoiceCaptionCbx->currentText();
    o.Favorites = m_favorites;
    o.VoiceTurns = m_voiceTurns;
    o.UnicodePdf = PDFEncodingCbx->currentIndex();
    o.ImportITunes = CbxImportITunes->isChecked();
    o.Playlist = EditITunesPlaylist->text();
    // Synchronized text as the audio file options choose it.
    o.Sync = m_prefs.OUT_SyncText();
    return o;
}

void TBatchTTSForm::storeSettings()
{
    const BatchOptions o = options();
    m_prefs.SetBatchOutputDir(o.OutputDir);
    m_prefs.SetBatchFileFormat(o.Format);
    m_prefs.SetBatchAudioQuality(o.Quality);
    m_prefs.SetBatchVoiceSelection(o.VoiceSelection);
    m_prefs.SetBatchPDFTextEncoding(o.UnicodePdf);
    m_prefs.SetBatchImportITunes(o.ImportITunes);
    m_prefs.SetBatchITunesPlaylist(o.Playlist.trimmed().isEmpty() ? QStringLiteral("Lectavox") : o.Playlist);
    // Until the window closes, the window's file settings are the batch's (restored on close).
    // The run itself takes its format and quality from its options, not from these.
    m_prefs.SetAudioQuality(o.Quality);
    m_prefs.SetOUT_FileFormat(o.Format);
    m_prefs.Save();
}

void TBatchTTSForm::ConvertBtnClick()
{
    if (m_converter && m_converter->Running())
        return;
    const BatchOptions o = options();
    BatchConverter::Field field = BatchConverter::Field::None;
    if (const QString reason = BatchConverter::CheckRun(ListView1->topLevelItemCount(), o, &field); !reason.isEmpty()) {
        UtilsClass::LogMessageW(QStringLiteral("Convert Exception: ") + reason);
        if (field == BatchConverter::Field::OutputDir)
            OutputDirEdit->setFocus();
        else if (field == BatchConverter::Field::Playlist)
            EditITunesPlaylist->setFocus();
        showError(reason);
        return;
    }
    if (!m_status) {
        m_status = new TBatchWorkingDialog(this);
        m_status->setWindowModality(Qt::WindowModal);
        m_status->OnCancel = [this] {
            if (m_converter)
                m_converter->Cancel();
        };
        m_status->OnFailure = [this](const BatchFailure &f) { return askContinue(f); };
        m_status->OnEnded = [this](BatchProgress::End how) { runEnded(how); };
    }
    storeSettings();
    m_converter = std::make_unique<BatchConverter>(m_tts, *m_status);
    m_status->Begin();
    m_status->show();
    m_status->CancelButton()->setFocus();
    try {
        m_converter->Start(Files(), o);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Convert Exception: ") + ExceptionText(e));
        m_status->RunEnded(BatchProgress::End::Stopped);
        showError(ExceptionText(e));
    }
}

bool TBatchTTSForm::askContinue(const BatchFailure &f)
{
    // An empty file is skipped without a word.
    if (f.kind == BatchFailure::Kind::EmptyInput)
        return true;
    m_status->hide();
    const QString text = BatchConverter::FailureText(f, f.furtherFile);
    UtilsClass::LogMessageW(QStringLiteral("DoTTS Exception: ") + f.message);
    const int answer =
        MessageDialog(text, tr("Batch File Converter"), mtError, f.furtherFile ? mbOKCancel : btn(mbOK), this);
    const bool goOn = answer == mrOk && f.furtherFile;
    if (goOn)
        m_status->show();
    return goOn;
}

void TBatchTTSForm::runEnded(BatchProgress::End how)
{
    if (how != BatchProgress::End::Finished || !m_status->isVisible()) {
        m_status->hide();
        return;
    }
    const int converted = m_converter->Converted(), failed = m_converter->Failed();
    const QString summary = converted == 1 ? tr("1 file converted, %1 failed").arg(failed)
                                           : tr("%1 files converted, %2 failed").arg(converted).arg(failed);
    m_status->ShowFinished(summary);
    // Heard: where the files went, and a single file by its name.
    QStringList written = m_converter->Outputs(); // a file that failed has none
    written.removeAll(QString());
    const QString folder = QDir::toNativeSeparators(OutputDirEdit->text().trimmed());
    Q_EMIT runFinished(written.size() == 1
                           ? tr("%1: %2 in %3").arg(summary, QFileInfo(written.first()).fileName(), folder)
                           : tr("%1, in %2").arg(summary, folder));
}

void TBatchTTSForm::showError(const QString &text)
{
    MessageDialog(text, tr("Batch File Converter"), mtError, btn(mbOK), this);
}
