#include "settings/ui/WindowPlacement.h"

#include "settings/PreferenceUnit.h"
#include "settings/QuillonRegistryUnit.h"
#include "util/UtilsClass.h"

#include <algorithm>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

QString formName(const QWidget *form)
{
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

bool dualMonitors()
{
    if (TPreferences *p = TPreferences::Instance())
        return p->Switches.DualMonitors;
    return UtilsClass::GetResellerBool(QStringLiteral("DualMonitors"), false);
}

bool place(QWidget *form, bool withSize)
{
    TWindowPlacement p = QuillonRegistry::ReadWindowPlacement(formName(form));
    if (p.Height == 0)
        return false;
    if (!withSize) {
        p.Width = form->width();
        p.Height = form->height();
    }
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Never larger than the desktop: a damaged stored size must not make a window of
        // gigabytes.
        const QSize desktop = dualMonitors() ? screen->virtualGeometry().size() : screen->geometry().size();
        p.Width = std::clamp(p.Width, 1, desktop.width());
        p.Height = std::clamp(p.Height, 1, desktop.height());
        QuillonRegistry::ClampToScreen(p, screen->geometry().width(), screen->geometry().height(), dualMonitors());
    }
    form->move(p.Left, p.Top);
    if (withSize) {
        form->resize(p.Width, p.Height);
        if (p.Maximized)
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
    }
    return true;
}

} // namespace

void SaveWindowPlacement(QWidget *form)
{
    TWindowPlacement p;
    p.Maximized = form->isMaximized();
    const QRect g = form->geometry();
    p.Top = g.top();
    p.Left = g.left();
    p.Width = g.width();
    p.Height = g.height();
    QuillonRegistry::SaveWindowPlacement(formName(form), p);
}

bool RestoreWindowPosition(QWidget *form) { return place(form, false); }

bool RestoreWindowPlacement(QWidget *form) { return place(form, true); }

void PlaceCentred(QWidget *form, double fraction)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    QSize size(int(free.width() * fraction), int(free.height() * fraction));
    size = size.expandedTo(form->minimumSizeHint()).boundedTo(free.size());
    form->resize(size);
    form->move(free.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace WindowPlacement
