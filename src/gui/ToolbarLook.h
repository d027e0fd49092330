#pragma once
// The look the program options give the toolbars: the button style of the main and the
// floating toolbar (small icons; large icons with captions; large icons alone) and whether the
// floating toolbar stays above other windows.

#include <QObject>
#include <QPointer>

class QToolBar;
class QToolButton;
class QWidget;
class TPreferences;

class ToolbarLook : public QObject {
    Q_OBJECT
public:
    enum Style { SmallButtons = 0, LargeWithCaptions = 1, LargeWithoutCaptions = 2 };

    ToolbarLook(const TPreferences &prefs, QToolBar *main, QWidget *floating, QObject *parent = nullptr);

    // Gives `button` the icon of its command ("Speak", "Stop" …: the untranslated caption);
    // a command without an icon of its own shows its caption in every style.
    static void SetCommand(QToolButton *button, const char *command);
    // The buttons of `bar` in `style` (a value outside the three counts as large with captions).
    static void ApplyStyle(QWidget *bar, int style);

public Q_SLOTS:
    // Reads "ToolbarButtonStyle", "FloatingToolbarButtonStyle" and "ToolbarOnTop" and applies them.
    void Apply();

private:
    const TPreferences &m_prefs;
    QPointer<QToolBar> m_main;
    QPointer<QWidget> m_floating;
};
