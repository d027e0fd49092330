#pragma once
// The small "Working ..." window of long file work: what is being done, and a way to stop it.

#include <QDialog>

class QLabel;
class QPushButton;

class TWorkingForm : public QDialog {
    Q_OBJECT
public:
    explicit TWorkingForm(QWidget *parent = nullptr);
    // Shows the window (without blocking) with `text`.
    void Begin(const QString &text);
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
};
