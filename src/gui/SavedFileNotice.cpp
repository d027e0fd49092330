#include "gui/SavedFileNotice.h"

#include "gui/StatusLine.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

SavedFileNotice::SavedFileNotice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SavedFileNotice"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_text = new StatusLine(this); // heard by screen readers when it changes
    m_text->setObjectName(QStringLiteral("SavedFileLabel"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_text);
    m_open = new QPushButton(tr("Open Fo&lder"), this); // Alt+F belongs to the File menu
    m_open->setObjectName(QStringLiteral("OpenOutputFolderButton"));
    m_open->setAccessibleName(tr("Open the folder of the saved file"));
    row->addWidget(m_open);
    connect(m_open, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder)); });
    m_hide = new QTimer(this);
    m_hide->setSingleShot(true);
    connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void SavedFileNotice::Show(const QString &path, int seconds)
{
    const QFileInfo info(path);
    m_folder = info.absolutePath();
    m_text->setText(tr("Saved %1 in %2").arg(info.fileName(), m_folder));
    show();
    Q_EMIT shown(m_text->text());
    m_hide->start(seconds * 1000);
}

QString SavedFileNotice::Text() const { return m_text->text(); }
