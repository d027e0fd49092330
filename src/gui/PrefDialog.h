#pragma once
// The base of the options windows: pages made of panels, and the controls placed directly on a
// panel bound to settings by data (a `setting` property naming the setting; radio buttons in a
// group box carry their value in `settingValue`). One load/save table by control type; OK
// validates the page on top and saves; Cancel saves nothing; a page that fails its checks
// cannot be left.

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QTabWidget;
class QRadioButton;
class TPreferences;

class TBasePrefForm : public QDialog {
    Q_OBJECT
public:
    explicit TBasePrefForm(TPreferences &prefs, QWidget *parent = nullptr);

    // A new panel: its tab's position (1-based) and caption.
    QWidget *AddPanel(int tab, const QString &caption, const char *objectName);
    // Binds `control` (a direct child of a panel) to the setting `name`.
    static void Bind(QWidget *control, const char *name);
    // The value a radio button of a bound group box stands for.
    static void SetRadioValue(QRadioButton *button, const QVariant &value);
    // Loads the values, builds the pages and shows the window modally; Accepted after OK.
    int Execute();
    // Loads the values and builds the pages (once), for a window shown otherwise.
    void Prepare();
    // The settings the window's controls are bound to (each must be a registered setting).
    QStringList BoundSettings() const;

    QTabWidget *Pages;
    QPushButton *OKButton, *CancelButton;
    QList<QWidget *> Panels;

protected:
    // False (after telling the user why and focusing the control) keeps the page.
    virtual bool ValidateControl(QWidget *control);
    virtual void CustomLoadValues() {}
    virtual void CustomSaveValues() {}
    bool ValidatePanel(QWidget *panel);
    // Tells the user why `control` is refused, puts the focus on it, and returns false.
    bool Refuse(QWidget *control, const QString &message);
    void LoadValues();
    void SaveValues();
    TPreferences &m_prefs;
    bool m_prepared = false;

private:
    void okButtonClick();
    void pageChanging(int index);
    int m_shownPage = 0;
};
