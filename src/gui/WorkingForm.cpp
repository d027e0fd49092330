#include "gui/WorkingForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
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
    m_showLater = new QTimer(this);
    m_showLater->setSingleShot(true);
    connect(m_showLater, &QTimer::timeout, this, &QDialog::open);
}

void TWorkingForm::Begin(const QString &text, int delayMs)
{
    SetText(text);
    m_cancel->setEnabled(true);
    if (!isVisible())
        m_focusBefore = QApplication::focusWidget();
    if (delayMs <= 0)
        open();
    else if (!isVisible())
        m_showLater->start(delayMs);
}

void TWorkingForm::End()
{
    m_showLater->stop();
    if (!isVisible())
        return;
    hide();
    // A window manager gives the focus to whatever it likes when a window goes: it is asked
    // back for the window the work was done for, and the control that had it gets it again.
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr) {
        owner->raise();
        owner->activateWindow();
    }
    if (m_focusBefore)
        m_focusBefore->setFocus();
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
