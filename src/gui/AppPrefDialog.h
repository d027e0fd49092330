#pragma once
// "Lectavox Options": the article, clipboard, pause, skin and miscellaneous settings of the
// program, on the options window base.

#include "gui/PrefDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TLXAppPrefForm : public TBasePrefForm {
    Q_OBJECT
public:
    // `voices`: the favourite voices of enabled engines, for "Default Voice:".
    TLXAppPrefForm(TPreferences &prefs, const QStringList &voices, QWidget *parent = nullptr);

    // Why a pause interval cannot be taken, or empty (0 to 60 seconds, "." or the locale's
    // decimal separator).
    static QString PauseIntervalProblem(const QString &text);

protected:
    bool ValidateControl(QWidget *control) override;
    void CustomLoadValues() override;
    void CustomSaveValues() override;

private:
    void articlePage();
    void clipboardPage();
    void pausePage();
    void miscellaneousPage();

    QStringList m_voices;
    QLineEdit *m_threshold = nullptr, *m_promptTime = nullptr, *m_sentencePause = nullptr, *m_paragraphPause = nullptr;
    QCheckBox *m_prompt = nullptr, *m_login = nullptr, *m_tray = nullptr;
    QComboBox *m_defaultVoice = nullptr, *m_buttonStyle = nullptr, *m_floatingStyle = nullptr, *m_floating = nullptr;
    bool m_loginAtStart = false;
    int m_shownVoice = -1; // the default voice's place in the list when it was loaded
};
