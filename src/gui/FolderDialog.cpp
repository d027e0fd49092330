#include "gui/FolderDialog.h"

#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

FolderDialog::FolderDialog(const Question &q, QWidget *main)
    : QDialog(main && main->isVisible() ? main : nullptr), m_main(main), m_start(q.folder)
{
    setObjectName(q.objectName);
    setWindowTitle(q.title);
    auto *layout = new QVBoxLayout(this);
    for (const QString &line : q.lines) {
        auto *label = new QLabel(line, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(tr("Directory:"), this);
    row->addWidget(label);
    m_edit = new QLineEdit(q.folder, this);
    m_edit->setObjectName(QStringLiteral("DirectoryEdit"));
    label->setBuddy(m_edit);
    m_edit->setAccessibleName(tr("Directory"));
    m_edit->setMinimumWidth(320);
    row->addWidget(m_edit, 1);
    auto *browse = new QPushButton(tr("Browse"), this);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    row->addWidget(browse);
    layout->addLayout(row);
    m_box = new QCheckBox(tr("Do not display this dialog in the future"), this);
    m_box->setObjectName(QStringLiteral("DontShowCheckBox"));
    m_box->setVisible(q.withCheckBox);
    layout->addWidget(m_box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_answer.edited = true; });
    connect(m_box, &QCheckBox::clicked, this, [this] { m_answer.boxClicked = true; });
    connect(browse, &QPushButton::clicked, this, [this] {
        try {
            const QString typed = m_edit->text().trimmed();
            const QString from = QFileInfo(typed).isDir() ? typed : m_start;
            const QString chosen = QFileDialog::getExistingDirectory(this, tr("Browse"), from);
            if (!chosen.isEmpty()) {
                m_edit->setText(QDir::toNativeSeparators(chosen));
                m_answer.edited = true;
            }
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("PBFolderException: ") + QString::fromUtf8(e.what()));
            Q_EMIT problem(QString::fromUtf8(e.what()));
        }
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (const QString why = FolderProblem(m_edit->text().trimmed()); !why.isEmpty())
            Q_EMIT problem(why);
        else
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString FolderDialog::FolderProblem(const QString &folder)
{
    if (folder.isEmpty())
        return tr("Output Directory cannot be blank");
    if (!QFileInfo(folder).isDir())
        return tr("The directory %1 does not exist").arg(folder);
    return QString();
}

FolderDialog::Answer FolderDialog::Ask()
{
    adjustSize();
    const QRect area = m_main && m_main->isVisible() ? m_main->frameGeometry()
                                                      : QGuiApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
    m_answer.ok = exec() == QDialog::Accepted;
    m_answer.folder = m_edit->text().trimmed();
    m_answer.boxChecked = m_box->isChecked();
    return m_answer;
}
