#include "gui/Tray.h"

#include "gui/Actions.h"

#include <QAction>
#include <QMenu>

Tray::Tray(const Actions &a, const QIcon &icon, QWidget *window) : QObject(window)
{
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("TrayMenu"));
    m_menu->addAction(a.trayRestore);
    m_menu->setDefaultAction(a.trayRestore);
    m_menu->addAction(a.trayShowToolbar);
    m_menu->addSeparator();
    m_menu->addAction(a.watchClipboard);
    QMenu *options = m_menu->addMenu(tr("&Options"));
    options->addAction(a.singleArticle);
    options->addAction(a.multiArticle);
    m_menu->addSeparator();
    for (QAction *command : {a.speakAll, a.speakAllToFile, a.skipNext, a.pause, a.stop})
        m_menu->addAction(command);
    m_menu->addSeparator();
    m_menu->addAction(a.trayAbout);
    connect(a.trayAbout, &QAction::triggered, a.about, &QAction::trigger);
    m_menu->addSeparator();
    m_menu->addAction(a.exit);

    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(QStringLiteral("Lectavox"));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            Q_EMIT iconActivated();
    });
}

void Tray::Show()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

void Tray::SetTip(const QString &text)
{
    m_icon->setToolTip(text.isEmpty() ? QStringLiteral("Lectavox") : text);
}
