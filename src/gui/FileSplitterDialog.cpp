#include "gui/FileSplitterDialog.h"

#include "documents/FileOpenFilterHelper.h"
#include "settings/PreferenceUnit.h"
#include "settings/QuillonRegistryUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace QuillonTools;

namespace {

const QString kKey = QStringLiteral("Lectavox\\FileSplitter");
QString caption()
{
    return TFileSplitterClass_2::tr("File Splitter Utility");
}

// A radio group in a titled box; the buttons get the ids 0, 1, … in order.
QButtonGroup *radioGroup(QWidget *owner, QVBoxLayout *into, const QString &title, const char *name, const QStringList &captions)
{
    auto *box = new QGroupBox(title, owner);
    box->setObjectName(QLatin1String(name));
    auto *column = new QVBoxLayout(box);
    auto *group = new QButtonGroup(owner);
    group->setObjectName(QLatin1String(name));
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], box);
        group->addButton(b, i);
        column->addWidget(b);
    }
    into->addWidget(box);
    return group;
}

} // namespace

TFileSplitterClass_2::TFileSplitterClass_2(TPreferences &prefs, QString convertFolder, QWidget *parent)
    : QDialog(parent), m_prefs(prefs), m_convertFolder(std::move(convertFolder).trimmed())
{
    UtilsClass::LogMessage("TFileSplitterClass: FormCreate");
    setObjectName(QStringLiteral("FileSplitter"));
    setWindowTitle(caption());
    buildLayout();
    OutputFileNameGroup->button(0)->setChecked(true);
    SplitMethodGroup->button(0)->setChecked(true);
    methodChanged();
    connect(Edit1, &QLineEdit::textEdited, this, &TFileSplitterClass_2::inputChanged);
    connect(SplitMethodGroup, &QButtonGroup::idClicked, this, &TFileSplitterClass_2::methodChanged);
    connect(BrowsInputButton, &QPushButton::clicked, this, &TFileSplitterClass_2::browseInput);
    connect(BrowseOutputButton, &QPushButton::clicked, this, &TFileSplitterClass_2::browseOutput);
    connect(PreviewBtn, &QPushButton::clicked, this, &TFileSplitterClass_2::PreviewBtnClick);
    connect(SplitButton, &QPushButton::clicked, this, &TFileSplitterClass_2::SplitButtonClick);
    connect(DoneButton, &QPushButton::clicked, this, &TFileSplitterClass_2::reject);
}

TFileSplitterClass_2::~TFileSplitterClass_2()
{
    if (m_job)
        m_job->Cancel();
    forgetConversion();
    // The settings objects write their values back as they go.
    const bool loaded = m_inputFile != nullptr;
    m_inputFile.reset(), m_outputDir.reset(), m_keywords.reset(), m_openType.reset(), m_baseName.reset();
    m_method.reset(), m_targetK.reset(), m_naming.reset();
    if (loaded)
        m_prefs.Save();
}

void TFileSplitterClass_2::buildLayout()
{
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    column->addLayout(grid);
    int row = 0;
    auto field = [&](const QString &caption, QWidget *control, QWidget *button = nullptr, const QString &hint = {}) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (button)
            grid->addWidget(button, row, 2);
        if (!hint.isEmpty()) {
            auto *h = new QLabel(hint, this);
            grid->addWidget(h, row, 2);
            control->setAccessibleDescription(hint);
        }
        ++row;
    };
    // Paths are long: their fields take the window's width, and show about 40 characters at first.
    grid->setColumnStretch(1, 1);
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40);
        return e;
    };
    auto number = [this](const char *name, int value) {
        auto *n = new QSpinBox(this);
        n->setObjectName(QLatin1String(name));
        n->setRange(0, 999999);
        n->setValue(value);
        return n;
    };
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Edit1 = edit("Edit1");
    BrowsInputButton = button("BrowsInputButton", tr("&Browse"));
    BrowsInputButton->setAccessibleName(tr("Browse for the input file"));
    field(tr("&Input File Path:"), Edit1, BrowsInputButton);
    Edit2 = edit("Edit2");
    BrowseOutputButton = button("BrowseOutputButton", tr("B&rowse"));
    BrowseOutputButton->setAccessibleName(tr("Browse for the output folder"));
    field(tr("&Output File Directory:"), Edit2, BrowseOutputButton);
    Edit4 = edit("Edit4");
    field(tr("Base Output &Filename:"), Edit4, nullptr, tr("(Defaults to Input File Name)"));
    EditN1 = number("EditN1", 1);
    field(tr("Starting Output File Se&quence Number:"), EditN1);

    auto *groups = new QVBoxLayout;
    column->addLayout(groups);
    OutputFileNameGroup = radioGroup(this, groups, tr("Output File Naming"), "OutputFileNameGroup",
                                     {tr("Sequence Number &After Filename"), tr("Sequence Number Before Fi&lename")});
    SplitMethodGroup = radioGroup(this, groups, tr("Split Method"), "SplitMethodGroup",
                                  {tr("By Output &Target File Size"), tr("By Specified &Strings in Input File")});
    auto *grid2 = new QGridLayout;
    grid2->setColumnStretch(1, 1);
    column->addLayout(grid2);
    std::swap(grid, grid2);
    row = 0;
    EditN2 = number("EditN2", 5);
    field(tr("Target Output File Si&ze:"), EditN2, nullptr, tr("(Kilobytes)"));
    Edit3 = edit("Edit3");
    field(tr("Comma &delimited list of strings:"), Edit3);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setAccessibleName(tr("Splitting progress"));
    Progress->setRange(0, 100);
    Progress->hide();
    column->addWidget(Progress);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setAccessibleName(tr("Splitter status"));
    column->addWidget(Status);
    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    PreviewBtn = button("PreviewBtn", tr("Pre&view"));
    SplitButton = button("SplitButton", tr("S&plit"));
    DoneButton = button("DoneButton", tr("Cancel"));
    SplitButton->setDefault(true);
    buttons->addStretch();
    for (QPushButton *b : {PreviewBtn, SplitButton, DoneButton})
        buttons->addWidget(b);
}

int TFileSplitterClass_2::Execute()
{
    LoadSettings();
    return exec();
}

void TFileSplitterClass_2::LoadSettings()
{
    m_inputFile = std::make_unique<TPrefString>(kKey, QStringLiteral("SplitInputFile"), QString());
    m_outputDir = std::make_unique<TPrefString>(kKey, QStringLiteral("SplitOutputDir"), QString());
    m_keywords = std::make_unique<TPrefString>(kKey, QStringLiteral("SplitKeywords"), QString());
    m_method = std::make_unique<TPrefInteger>(kKey, QStringLiteral("SplitMethod"), 0);
    m_targetK = std::make_unique<TPrefInteger>(kKey, QStringLiteral("SplitTargetSizeK"), 5);
    m_openType = std::make_unique<TPrefString>(kKey, QStringLiteral("FileOpenType"), QStringLiteral("Text files"));
    m_baseName = std::make_unique<TPrefString>(kKey, QStringLiteral("BaseFileName"), QString());
    m_naming = std::make_unique<TPrefInteger>(kKey, QStringLiteral("OutputFileNameOption"), 0);
    Edit1->setText(m_inputFile->Value);
    Edit2->setText(m_outputDir->Value);
    Edit3->setText(m_keywords->Value);
    if (QAbstractButton *b = SplitMethodGroup->button(m_method->Value == 1 ? 1 : 0))
        b->setChecked(true);
    EditN2->setValue(m_targetK->Value);
    m_fileOpenType = m_openType->Value;
    Edit4->setText(m_baseName->Value);
    if (Edit4->text().trimmed().isEmpty() && !Edit1->text().trimmed().isEmpty())
        Edit4->setText(QFileInfo(Edit1->text().trimmed()).completeBaseName());
    OutputFileNameGroup->button(m_naming->Value == 1 ? 1 : 0)->setChecked(true);
    methodChanged();
}

void TFileSplitterClass_2::storeSettings()
{
    if (!m_inputFile)
        return;
    m_inputFile->Value = Edit1->text();
    m_outputDir->Value = Edit2->text();
    m_keywords->Value = Edit3->text();
    m_method->Value = SplitMethodGroup->checkedId();
    m_targetK->Value = EditN2->value();
    m_openType->Value = m_fileOpenType;
    m_baseName->Value = options().baseName;
    m_naming->Value = OutputFileNameGroup->checkedId();
}

void TFileSplitterClass_2::inputChanged()
{
    forgetConversion();
    const QString input = Edit1->text().trimmed();
    Edit4->setText(QFileInfo(input).suffix().isEmpty() ? QString() : QFileInfo(input).completeBaseName());
}

void TFileSplitterClass_2::methodChanged()
{
    const bool bySize = SplitMethodGroup->checkedId() == 0;
    EditN2->setEnabled(bySize);
    Edit3->setEnabled(!bySize);
}

void TFileSplitterClass_2::browseInput()
{
    UtilsClass::LogMessage("TFileSplitterClass: BrowseInputButtonClick");
    const TFileOpenFilterHelper filter = DocumentOpenFilter(m_fileOpenType);
    QFileDialog dialog(this, tr("Input File"));
    dialog.setObjectName(QStringLiteral("SplitInputDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (const QFileInfo current(Edit1->text().trimmed()); current.absoluteDir().exists())
        dialog.setDirectory(current.absolutePath());
    dialog.setNameFilters(filter.NameFilters());
    if (filter.LastChosenIndex() > 0)
        dialog.selectNameFilter(filter.NameFilters().value(filter.LastChosenIndex() - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_fileOpenType = filter.FilterName(filter.IndexOfNameFilter(dialog.selectedNameFilter()));
    Edit1->setText(dialog.selectedFiles().first());
    inputChanged();
}

void TFileSplitterClass_2::browseOutput()
{
    UtilsClass::LogMessage("TFileSplitterClass: BrowseOutputButtonClick");
    const QString start = QFileInfo(Edit2->text().trimmed()).isDir() ? Edit2->text().trimmed() : QDir::homePath();
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Output File Directory"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        Edit2->setText(folder);
}

filesplitter::Options TFileSplitterClass_2::options() const
{
    filesplitter::Options o;
    o.outputFolder = Edit2->text().trimmed();
    o.baseName = Edit4->text().trimmed().isEmpty() ? QFileInfo(Edit1->text().trimmed()).completeBaseName() : Edit4->text().trimmed();
    o.naming = OutputFileNameGroup->checkedId();
    o.firstNumber = EditN1->value();
    o.method = SplitMethodGroup->checkedId();
    o.targetBytes = qint64(EditN2->value()) * 1024;
    o.markers = filesplitter::Markers(Edit3->text());
    return o;
}

QString TFileSplitterClass_2::Validate(QWidget **focus) const
{
    const auto wrong = [focus](QWidget *w, const QString &message) {
        if (focus)
            *focus = w;
        return message;
    };
    const QString input = Edit1->text().trimmed(), output = Edit2->text().trimmed();
    if (input.isEmpty())
        return wrong(Edit1, tr("Input File Name is required"));
    if (!QFileInfo(input).isFile())
        return wrong(Edit1, tr("Input File %1 does not exist").arg(input));
    if (output.isEmpty())
        return wrong(Edit2, tr("Output File Directory is required"));
    if (!QFileInfo(output).isDir())
        return wrong(Edit2, tr("Output Directory %1 does not exist").arg(output));
    if (EditN1->text().trimmed().isEmpty())
        return wrong(EditN1, tr("Starting Output File Sequence is required"));
    if (SplitMethodGroup->checkedId() == 0) {
        if (EditN2->text().trimmed().isEmpty())
            return wrong(EditN2, tr("Target File Size is required"));
        if (EditN2->value() < 1)
            return wrong(EditN2, tr("Target File Size must be greater than 0"));
    } else if (const QString problem = filesplitter::MarkersProblem(filesplitter::Markers(Edit3->text())); !problem.isEmpty()) {
        return wrong(Edit3, problem);
    }
    if (const QString problem = filesplitter::BaseNameProblem(Edit4->text()); !problem.isEmpty())
        return wrong(Edit4, problem);
    if (const QString problem = filesplitter::TargetProblem(options(), input); !problem.isEmpty())
        return wrong(problem.startsWith(QLatin1String("Output")) ? static_cast<QWidget *>(Edit2) : Edit4, problem);
    return {};
}

void TFileSplitterClass_2::PreviewBtnClick() { start(true); }

void TFileSplitterClass_2::SplitButtonClick() { start(false); }

void TFileSplitterClass_2::start(bool preview)
{
    if (m_job)
        return;
    QWidget *focus = nullptr;
    if (const QString problem = Validate(&focus); !problem.isEmpty()) {
        if (focus)
            focus->setFocus();
        MessageDialog(problem, caption(), mtError, btn(mbOK), this);
        return;
    }
    filesplitter::SplitJob::Params p;
    p.source = Edit1->text().trimmed();
    p.convertFolder = m_convertFolder.isEmpty() ? Edit2->text().trimmed() : m_convertFolder;
    p.unicodePdf = m_fileOpenType == QLatin1String(kUnicodePdfFilter) ? 1 : 0;
    p.preview = preview;
    p.textFile = m_conversion;
    p.keepConversion = true;
    p.options = options();
    m_job = new filesplitter::SplitJob(p, this);
    connect(m_job, &filesplitter::SplitJob::converting, this,
            [this] { Status->setText(tr("Converting to Text ...")); });
    connect(m_job, &filesplitter::SplitJob::conversionKept, this, [this](const QString &kept) {
        if (!kept.isEmpty())
            m_conversion = kept;
    });
    connect(m_job, &filesplitter::SplitJob::progress, Progress, &QProgressBar::setValue);
    connect(m_job, &filesplitter::SplitJob::finished, this, [this, preview](const filesplitter::Result &r, qint64 bytes) {
        finished(r, bytes, preview);
    });
    connect(m_job, &filesplitter::SplitJob::failed, this, [this](const QString &message) {
        setRunning(false);
        Status->setText(message);
        MessageDialog(message, caption(), mtError, btn(mbOK), this);
    });
    setRunning(true);
    Status->setText(preview ? tr("Counting the pieces ...") : tr("Splitting ..."));
    m_job->Start();
}

void TFileSplitterClass_2::setRunning(bool running)
{
    for (QWidget *w : findChildren<QWidget *>())
        if (w != DoneButton && w != Progress && w != Status && !qobject_cast<QLabel *>(w) && w->parent() == this)
            w->setEnabled(!running);
    Progress->setValue(0);
    Progress->setVisible(running);
    if (!running) {
        if (m_job)
            m_job->deleteLater();
        m_job = nullptr;
        methodChanged();
    }
}

void TFileSplitterClass_2::finished(const filesplitter::Result &r, qint64 inputBytes, bool preview)
{
    setRunning(false);
    const QString name = QFileInfo(Edit1->text().trimmed()).fileName();
    if (r.cancelled) {
        const QString text = tr("Splitting stopped: %1 complete files were written").arg(r.files.size());
        Status->setText(text);
        MessageDialog(text, caption(), mtInformation, btn(mbOK), this);
        return;
    }
    if (preview) {
        const qint64 count = SplitMethodGroup->checkedId() == 0 ? filesplitter::EstimatePieces(inputBytes, qint64(EditN2->value()) * 1024)
                                                                : r.pieces;
        const QString text = SplitMethodGroup->checkedId() == 0
                                 ? tr("%1 will be split into (approximately) %2 files.").arg(name).arg(count)
                                 : tr("%1 will be split into %2 files.").arg(name).arg(count);
        Status->setText(text);
        MessageDialog(text, caption(), mtInformation, btn(mbOK), this);
        raise();
        return;
    }
    const QString text = tr("%1 was split into %2 files.").arg(name).arg(r.pieces);
    // The document's text has served: it is not left beside the pieces while the message shows.
    forgetConversion();
    Status->setText(text);
    MessageDialog(text, caption(), mtInformation, btn(mbOK), this);
    storeSettings();
    accept();
}

void TFileSplitterClass_2::reject()
{
    // Cancel while it works stops the work; the window stays for another try.
    if (m_job) {
        m_job->Cancel();
        Status->setText(tr("Stopping ..."));
        return;
    }
    QDialog::reject();
}

void TFileSplitterClass_2::forgetConversion()
{
    if (!m_conversion.isEmpty())
        QFile::remove(std::exchange(m_conversion, QString()));
}
