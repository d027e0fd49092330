#pragma once
// The window's status line: a label that assistive technologies see as a
// status bar whose text changes are reported (a screen reader can speak what
// the program is doing without the user looking for it).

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

private:
    void reportChange();
    QString m_reported; // the text assistive technologies were last told
    bool m_reportPending = false;
};
