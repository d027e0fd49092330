#include "gui/PauseSupportDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

PauseSupportDialog::PauseSupportDialog(const QString &title, const QString &voice, const QString &interface,
                                       QWidget *main)
    : QDialog(main && main->isVisible() ? main : nullptr), m_main(main)
{
    setObjectName(QStringLiteral("PauseSupportForm"));
    setWindowTitle(tr("Automatic Pauses Not Supported"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Article Title:"), this), 0, 0);
    grid->addWidget(new QLabel(title, this), 0, 1);
    grid->addWidget(new QLabel(tr("Voice:"), this), 1, 0);
    grid->addWidget(new QLabel(voice, this), 1, 1);
    layout->addLayout(grid);
    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("ExplanationMemo"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setPlainText(interface +
                       tr(" pause tags are not supported by all speech engines, including versions \n"
                          "of AT&T prior to version 1.4.  Pause tags in the text will be ignored for this voice. \n"
                          " This includes all automatically generated and manually inserted pauses.\n"
                          "\n"
                          "For help, contact the distributor of your speech engine.\n"
                          "Newer versions of many engines support pauses."));
    layout->addWidget(text);
    m_box = new QCheckBox(tr("Disable this dialog in the future"), this);
    m_box->setObjectName(QStringLiteral("DisableCheckBox"));
    layout->addWidget(m_box);
    auto *continueButton = new QPushButton(tr("Continue"), this);
    continueButton->setObjectName(QStringLiteral("ContinueButton"));
    layout->addWidget(continueButton, 0, Qt::AlignRight);
    connect(m_box, &QCheckBox::clicked, this, [this] { m_boxClicked = true; });
    connect(continueButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 320);
}

PauseSupportDialog::Answer PauseSupportDialog::Ask()
{
    adjustSize();
    const QRect area =
        m_main && m_main->isVisible() ? m_main->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
    exec();
    return {m_boxClicked, m_box->isChecked()};
}
