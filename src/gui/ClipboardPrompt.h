#pragma once
// The small window that asks what to do with a copied text: a new article, appended to the
// current one, or nothing. It counts down and then acts by its default button; its detail
// panel changes the watcher's settings.

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;
class TPreferences;

class TCB_PromptForm : public QDialog {
    Q_OBJECT
public:
    enum Action { New = 0, Append = 1, Cancel = 2 };

    TCB_PromptForm(TPreferences &prefs, QWidget *parent = nullptr);

    // Shows the window for a copied text: `canAppend` when there is an article to append to,
    // `multiArticle` for the mode line.
    void Prompt(bool canAppend, bool multiArticle);
    // The button the countdown presses: by "CB_DfltPromptAction" (3: the last one used),
    // Cancel in place of an Append that is not possible.
    static Action DefaultAction(int defaultAction, int lastAction, bool canAppend);
    int SecondsLeft() const { return m_left; }

Q_SIGNALS:
    // New or Append was chosen (by a button or the countdown); Cancel sends nothing.
    void chosen(TCB_PromptForm::Action action);
    // The Watch Clipboard box of the detail panel was changed and stored.
    void watchingChanged(bool on);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(Action action);
    void tick();
    static QString countdownText(int seconds);
    void storeOptions();
    void showDetails(bool on);
    QPushButton *buttonOf(Action action) const;

    TPreferences &m_prefs;
    QTimer m_countdown;
    int m_left = 0;
    bool m_touched = false;
    QPushButton *m_new, *m_append, *m_cancel, *m_details;
    QLabel *m_mode, *m_count, *m_help;
    QWidget *m_detailPanel;
    QCheckBox *m_watch;
    QSpinBox *m_threshold, *m_delay;
};
