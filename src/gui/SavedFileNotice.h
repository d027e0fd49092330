#pragma once
// The status bar's word that a file was written: its name and folder, and a
// button that opens the folder, shown for a while after each finished file.

#include <QString>
#include <QWidget>

class StatusLine;
class QPushButton;
class QTimer;

class SavedFileNotice : public QWidget {
    Q_OBJECT
public:
    explicit SavedFileNotice(QWidget *parent = nullptr);
    // Shows "Saved <name> in <folder>" for `seconds`.
    void Show(const QString &path, int seconds = 30);
    QString Folder() const { return m_folder; }
    QString Text() const;

Q_SIGNALS:
    // The notice's text, for screen readers (who hear it wherever the focus is).
    void shown(const QString &text);

private:
    StatusLine *m_text;
    QPushButton *m_open;
    QTimer *m_hide;
    QString m_folder;
};
