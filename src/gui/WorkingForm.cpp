#include "gui/WorkingForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TWorkingForm::TWorkingForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WorkingForm"));
    setWindowTitle(tr("Working ..."));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("WorkingText"));
    m_text->setMinimumWidth(360);
    m_text->setWordWrap(true);
    // Read out when it changes, so that the progress is heard as well as seen.
    m_text->setAccessibleName(tr("Working"));
    layout->addWidget(m_text);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &TWorkingForm::reject);
}

void TWorkingForm::Begin(const QString &text)
{
    SetText(text);
    m_cancel->setEnabled(true);
    open();
}

void TWorkingForm::SetText(const QString &text)
{
    m_text->setText(text);
    m_text->setAccessibleDescription(text);
}

QString TWorkingForm::Text() const { return m_text->text(); }

void TWorkingForm::reject()
{
    // The work ends by itself after the cancel; the window stays until then.
    m_cancel->setEnabled(false);
    SetText(tr("Stopping ..."));
    Q_EMIT cancelRequested();
}
