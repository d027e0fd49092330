#pragma once
// The program's icon in the desktop's tray, with its menu of the window's own commands.

#include <QObject>
#include <QSystemTrayIcon>

struct Actions;
class QMenu;
class QWidget;

class Tray : public QObject {
    Q_OBJECT
public:
    // The menu (a child of `window`) shares the commands of `actions`: their enabling and
    // captions follow the window's. The icon is made hidden.
    Tray(const Actions &actions, const QIcon &icon, QWidget *window);
    QMenu *Menu() const { return m_menu; }
    QSystemTrayIcon *Icon() const { return m_icon; }
    // Shown only where the desktop has a tray.
    void Show();
    bool IsShown() const { return m_icon->isVisible(); }
    // What the icon's tip says ("Lectavox" when `text` is empty).
    void SetTip(const QString &text);

Q_SIGNALS:
    // The icon was clicked or double-clicked: the window is wanted back.
    void iconActivated();

private:
    QMenu *m_menu;
    QSystemTrayIcon *m_icon;
};
