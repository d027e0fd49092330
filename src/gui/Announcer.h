#pragma once
// Says a result to screen readers without taking the focus from where the user works: a tiny
// object of the role "notification" in the window, shown again with each new text. Screen
// readers ignore text changes of what has no focus, but speak a notification as it appears.

#include <QWidget>

class QCoreApplication;
class QTimer;

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent = nullptr);
    // Said `delayMs` from now; what is said meanwhile is added to it, not put in its place.
    void Say(const QString &text, int delayMs = kQuietMs);
    QString Said() const { return m_text; } // the last text, which is also its accessible name
    static constexpr int kQuietMs = 700;

    // Makes every closed combo box of the program say the item that the arrow keys choose:
    // screen readers look for a selected child that Qt's combo boxes do not offer, and say
    // nothing. Each combo box gets an announcer of its own the first time it has the focus.
    static void FollowComboBoxes(QCoreApplication *app);
    static constexpr int kComboDelayMs = 300;

Q_SIGNALS:
    // The text was handed to screen readers.
    void presented(const QString &text);

private:
    void present();
    QString m_text;
    QTimer *m_delay;
};
