#pragma once
// The window's status line: a label in the status bar whose text changes are reported to
// assistive technologies, and which a screen reader's "read the status bar" command reads
// (it skips status bars nested in the status bar, so the line itself is a label).

#include <QLabel>

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);
    // These hide QLabel's own: call them through a StatusLine pointer.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    // Shows `text` and reports it at once, even if the line changes again right after
    // (a message the user asked for, such as the new speed).
    void Announce(const QString &text);

Q_SIGNALS:
    // A message the user asked for: screen readers are to say it wherever the focus is.
    void announced(const QString &text);

private:
    void reportChange();
    QString m_reported; // the text assistive technologies were last told
    bool m_reportPending = false;
};
