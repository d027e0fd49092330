#pragma once
// The small "Working ..." window of long file work: what is being done, and a way to stop it.

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTimer;

class TWorkingForm : public QDialog {
    Q_OBJECT
public:
    explicit TWorkingForm(QWidget *parent = nullptr);
    // Shows the window (without blocking) with `text`, once the work has taken `delayMs`: a
    // window that comes and goes at once only takes the focus away.
    void Begin(const QString &text, int delayMs = kShowAfterMs);
    // The work is over: the window goes, and the focus goes back to where it was.
    void End();
    static constexpr int kShowAfterMs = 400;
    void SetText(const QString &text);
    QString Text() const;

Q_SIGNALS:
    // The user asked to stop (Cancel, Escape or closing the window).
    void cancelRequested();

protected:
    void reject() override;

private:
    QLabel *m_text;
    QPushButton *m_cancel;
    QTimer *m_showLater;
    QPointer<QWidget> m_focusBefore;
};
