#include "gui/AppPrefDialog.h"

#include "settings/PreferenceUnit.h"
#include "util/FileUtils.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace QuillonTools;

namespace {

QCheckBox *check(QWidget *panel, const QString &caption, const char *setting = nullptr)
{
    auto *c = new QCheckBox(caption, panel);
    if (setting)
        TBasePrefForm::Bind(c, setting);
    panel->layout()->addWidget(c);
    return c;
}

// A group of radio buttons bound to `setting`, the n-th button standing for n.
QGroupBox *radios(QWidget *panel, const QString &title, const char *setting, const QStringList &captions)
{
    auto *g = new QGroupBox(title, panel);
    TBasePrefForm::Bind(g, setting);
    auto *column = new QVBoxLayout(g);
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], g);
        TBasePrefForm::SetRadioValue(r, i);
        column->addWidget(r);
    }
    panel->layout()->addWidget(g);
    return g;
}

// A labelled field placed directly on the panel (the label is its buddy for screen readers).
template <typename W> W *field(QWidget *panel, const QString &caption, W *w, const char *name)
{
    w->setParent(panel);
    w->setObjectName(QLatin1String(name));
    auto *label = new QLabel(caption, panel);
    label->setBuddy(w);
    panel->layout()->addWidget(label);
    panel->layout()->addWidget(w);
    return w;
}

QComboBox *styleCombo()
{
    auto *c = new QComboBox;
    c->addItems({TLXAppPrefForm::tr("Small"), TLXAppPrefForm::tr("Large with captions"),
                 TLXAppPrefForm::tr("Large without captions")});
    return c;
}

} // namespace

TLXAppPrefForm::TLXAppPrefForm(TPreferences &prefs, const QStringList &voices, QWidget *parent)
    : TBasePrefForm(prefs, parent), m_voices(voices)
{
    setObjectName(QStringLiteral("LXAppPrefForm"));
    setWindowTitle(tr("Lectavox Options"));
    articlePage();
    clipboardPage();
    pausePage();
    // No skins page (the program follows the desktop's style), no splash screen (the window is
    // up at once) and no update check (the system's package manager updates the program).
    miscellaneousPage();
}

void TLXAppPrefForm::articlePage()
{
    QWidget *p = AddPanel(1, tr("Article Options"), "ArticlePanel");
    new QVBoxLayout(p);
    radios(p, tr("Single-Article Options: Voice Selection"), "SI_Voice", {tr("&Default"), tr("&Random")});
    check(p, tr("Automatically &Speak New Text"), "SI_AutoSpeak");
    check(p, tr("&Generate Default Article Titles"), "SI_DefaultTitles");
    radios(p, tr("Multi-Article Options: Voice Selection"), "MI_Voice",
           {tr("D&efault"), tr("R&andom"), tr("Round R&obin")});
    radios(p, tr("File Output"), "OUT_FileDest", {tr("Single &File"), tr("&Multiple Files")});
    check(p, tr("Automatically &Delete Text after play"), "ML_AutoDelete");
}

void TLXAppPrefForm::clipboardPage()
{
    QWidget *p = AddPanel(2, tr("Clipboard Options"), "ClipboardPanel");
    new QVBoxLayout(p);
    check(p, tr("&Watch Clipboard"), "CB_Monitor");
    m_threshold = field(p, tr("Ignore Clipboard Text less than (characters):"), new QLineEdit, "ThreshHoldEdit");
    m_threshold->setValidator(new QIntValidator(0, 99999999, m_threshold));
    Bind(m_threshold, "CB_ThreshHold");
    check(p, tr("&Ignore Clipboard Updates if text has not changed"), "IgnoreClipboardDuplicates");
    m_prompt = check(p, tr("&Prompt to copy from clipboard"));
    m_promptTime = field(p, tr("Display Prompt for (seconds):"), new QLineEdit, "PromptTimeEdit");
    m_promptTime->setValidator(new QIntValidator(0, 999999, m_promptTime));
    radios(p, tr("Default Action:"), "CB_DfltPromptAction",
           {tr("&New"), tr("&Append"), tr("&Cancel"), tr("&Remember Last")});
}

void TLXAppPrefForm::pausePage()
{
    QWidget *p = AddPanel(3, tr("Predefined Pauses"), "PausePanel");
    new QVBoxLayout(p);
    m_sentencePause = field(p, tr("&Sentence Pause Interval:"), new QLineEdit, "SentencePause");
    Bind(m_sentencePause, "PauseBetweenSentences");
    m_paragraphPause = field(p, tr("&Paragraph Pause Interval:"), new QLineEdit, "ParagraphPause");
    Bind(m_paragraphPause, "PauseBetweenParagraphs");
    auto *note = new QLabel(tr("All pause interval values are specified in seconds, with a maximum value of 10 seconds "
                               "permitted.  You may specify fractional values, such as 3.5"),
                            p);
    note->setWordWrap(true);
    p->layout()->addWidget(note);
}

void TLXAppPrefForm::miscellaneousPage()
{
    QWidget *p = AddPanel(4, tr("Miscellaneous"), "MiscPanel");
    new QVBoxLayout(p);
    m_defaultVoice = field(p, tr("Default &Voice:"), new QComboBox, "DfltVoiceCB");
    m_defaultVoice->addItems(m_voices);
    m_buttonStyle = field(p, tr("&Toolbar Button Style:"), styleCombo(), "ButtonStyleCB");
    m_floating = field(p, tr("Show &Floating Toolbar:"), new QComboBox, "FloatingToolbarCB");
    m_floating->addItems({tr("On request only"), tr("When minimized"), tr("When minimized and reading starts")});
    m_floatingStyle = field(p, tr("Floating Toolbar &Button Style:"), styleCombo(), "FloatingStyleCB");
    check(p, tr("Floating Toolbar Always On T&op"), "ToolbarOnTop");
    check(p, tr("&Highlight Current Word"), "TTS_HighlightPosition");
    m_login = check(p, tr("Start Lectavox on &Login"));
    check(p, tr("Filter non-alpha s&ymbols"), "TTS_FilterSymbols");
    m_tray = check(p, tr("Lectavox resides in system t&ray when window closed"));
}

void TLXAppPrefForm::CustomLoadValues()
{
    m_prompt->setChecked(m_prefs.CB_Prompt());
    m_promptTime->setText(QString::number(m_prefs.CB_PromptDelay()));
    m_defaultVoice->setCurrentIndex(qMax(0, m_voices.indexOf(m_prefs.TTS_DefaultVoiceName())));
    m_shownVoice = m_defaultVoice->currentIndex();
    m_buttonStyle->setCurrentIndex(qBound(0, m_prefs.ToolbarButtonStyle(), 2));
    m_floatingStyle->setCurrentIndex(qBound(0, m_prefs.FloatingToolbarButtonStyle(), 2));
    m_floating->setCurrentIndex(qBound(0, m_prefs.ToolbarOnMinOption(), 2));
    m_loginAtStart = TFileUtils::IsRunAtStartup(QStringLiteral("Lectavox"));
    m_login->setChecked(m_loginAtStart);
    m_tray->setChecked(m_prefs.CloseWindowAction() == QLatin1String("Tray"));
}

void TLXAppPrefForm::CustomSaveValues()
{
    m_prefs.SetCB_Prompt(m_prompt->isChecked());
    m_prefs.SetCB_PromptDelay(m_promptTime->text().toInt());
    // Only a voice the user chose becomes the default (the list shows the first voice when the
    // default voice is not among the favourites).
    if (m_defaultVoice->currentIndex() >= 0 && m_defaultVoice->currentIndex() != m_shownVoice)
        m_prefs.SetTTS_DefaultVoiceName(m_defaultVoice->currentText());
    m_prefs.SetToolbarButtonStyle(m_buttonStyle->currentIndex());
    m_prefs.SetFloatingToolbarButtonStyle(m_floatingStyle->currentIndex());
    m_prefs.SetToolbarOnMinOption(m_floating->currentIndex());
    // The login entry is only touched when the box changed.
    if (m_login->isChecked() != m_loginAtStart)
        TFileUtils::SetRunAtStartup(QStringLiteral("Lectavox"), {QCoreApplication::applicationFilePath(), QStringLiteral("-auto")},
                                    m_login->isChecked());
    m_prefs.SetCloseWindowAction(m_tray->isChecked() ? QStringLiteral("Tray") : QStringLiteral("Exit"));
}

QString TLXAppPrefForm::PauseIntervalProblem(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return tr("Pause interval cannot be blank");
    double v = 0;
    try {
        v = UtilsClass::MyStrToFloat(t);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    if (v < 0)
        return tr("Pause interval must be greater than 0");
    if (v > 60)
        return tr("Pause interval cannot exceed %1 seconds").arg(60);
    return {};
}

bool TLXAppPrefForm::ValidateControl(QWidget *control)
{
    if (control == m_threshold) {
        if (m_threshold->text().trimmed().isEmpty())
            return Refuse(m_threshold, tr("Ignore Clipboard Text Threshold cannot be blank"));
        if (m_promptTime->text().trimmed().isEmpty())
            return Refuse(m_promptTime, tr("Display Prompt Interval cannot be blank"));
    } else if (control == m_sentencePause || control == m_paragraphPause) {
        if (const QString problem = PauseIntervalProblem(static_cast<QLineEdit *>(control)->text()); !problem.isEmpty())
            return Refuse(control, problem);
    }
    return true;
}
