#include "gui/ToolbarLook.h"

#include "settings/PreferenceUnit.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

namespace {

constexpr int kSmall = 16, kLarge = 32;

struct CommandIcon {
    const char *command, *themeName;
    QStyle::StandardPixmap fallback;
};
// The desktop's icon theme first; the widget style's own pictures where it has none.
const CommandIcon kIcons[] = {
    {"Single", "document-new", QStyle::SP_FileIcon},
    {"Multi", "view-list-details", QStyle::SP_FileDialogDetailedView},
    {"Open", "document-open", QStyle::SP_DialogOpenButton},
    {"Paste", "edit-paste", QStyle::SP_FileDialogContentsView},
    {"Speak", "media-playback-start", QStyle::SP_MediaPlay},
    {"Cursor", "media-seek-forward", QStyle::SP_MediaSeekForward},
    {"To File", "document-save", QStyle::SP_DialogSaveButton},
    {"Pause", "media-playback-pause", QStyle::SP_MediaPause},
    {"Skip", "media-skip-forward", QStyle::SP_MediaSkipForward},
    {"Stop", "media-playback-stop", QStyle::SP_MediaStop},
};

} // namespace

ToolbarLook::ToolbarLook(const TPreferences &prefs, QToolBar *main, QWidget *floating, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_main(main), m_floating(floating)
{
}

void ToolbarLook::SetCommand(QToolButton *button, const char *command)
{
    for (const CommandIcon &c : kIcons)
        if (std::strcmp(c.command, command) == 0) {
            QIcon icon = QIcon::fromTheme(QLatin1String(c.themeName));
            button->setIcon(icon.isNull() ? QApplication::style()->standardIcon(c.fallback) : icon);
            return;
        }
}

void ToolbarLook::ApplyStyle(QWidget *bar, int style)
{
    const bool small = style == SmallButtons;
    const int side = small ? kSmall : kLarge;
    Qt::ToolButtonStyle shown =
        style == LargeWithoutCaptions || small ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon;
    if (auto *toolBar = qobject_cast<QToolBar *>(bar)) {
        toolBar->setIconSize(QSize(side, side));
        toolBar->setToolButtonStyle(shown);
    }
    for (QToolButton *b : bar->findChildren<QToolButton *>()) {
        // A button without a picture keeps its caption, or it would show nothing.
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : shown);
        b->setIconSize(QSize(side, side));
        // Small buttons are flat; large ones raised, and without captions a quarter larger than
        // their picture.
        b->setAutoRaise(small);
        if (style == LargeWithoutCaptions && !b->icon().isNull())
            b->setMinimumSize(side * 5 / 4, side * 5 / 4);
        else
            b->setMinimumSize(0, 0);
    }
}

void ToolbarLook::Apply()
{
    if (m_main)
        ApplyStyle(m_main, m_prefs.ToolbarButtonStyle());
    if (!m_floating)
        return;
    ApplyStyle(m_floating, m_prefs.FloatingToolbarButtonStyle());
    const bool onTop = m_prefs.ToolbarOnTop();
    if (m_floating->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        // Changing the hint hides the window: it comes back as it was.
        const bool shown = m_floating->isVisible();
        m_floating->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (shown)
            m_floating->show();
    }
}
