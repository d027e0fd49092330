#pragma once
// A folder asked of the user ("Confirm Output Directory", "Select Directory"): lines that say
// what it is for, the folder typed or browsed to, and, when asked, a box to stop asking.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;

class FolderDialog : public QDialog {
    Q_OBJECT
public:
    struct Question {
        QString objectName, title;
        QStringList lines;
        QString folder;
        bool withCheckBox = false;
    };
    struct Answer {
        bool ok = false;
        QString folder;
        bool edited = false, boxClicked = false, boxChecked = false;
    };
    // Belongs to `main` when it is shown, and is centred over it (else over the desktop).
    FolderDialog(const Question &q, QWidget *main);
    // Runs the window; OK only with a folder that exists.
    Answer Ask();
    // Why `folder` cannot be taken, or empty when it can.
    static QString FolderProblem(const QString &folder);

Q_SIGNALS:
    // A problem for the user: a refused folder, or one the browse window could not show.
    void problem(const QString &message);

private:
    QWidget *m_main;
    QLineEdit *m_edit;
    QCheckBox *m_box;
    Answer m_answer;
    QString m_start;
};
