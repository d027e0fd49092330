#pragma once

// "Automatic Pauses Not Supported": told once per choice when the voice of an article ignores the
// pause tags the article relies on (written or made by the pause settings).

#include <QDialog>

class QCheckBox;

class PauseSupportDialog : public QDialog {
    Q_OBJECT
public:
    // About the article `title` read by `voice` of an engine of the speech interface `interface`;
    // belongs to `main` when it is shown, and is centred over it (else over the desktop).
    PauseSupportDialog(const QString &title, const QString &voice, const QString &interface, QWidget *main);
    // Shows the window until Continue; whether the box "Disable this dialog in the future" was
    // used, and its state then.
    struct Answer {
        bool boxClicked = false, disable = false;
    };
    Answer Ask();

private:
    QWidget *m_main;
    QCheckBox *m_box;
    bool m_boxClicked = false;
};
