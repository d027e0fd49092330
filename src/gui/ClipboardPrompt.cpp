#include "gui/ClipboardPrompt.h"

#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const char *const kHelpIdle =
    QT_TRANSLATE_NOOP("TCB_PromptForm", "Hold the mouse over each option for help on what the option does");
const char *const kDefaultHelp = "https://lectavox.example.org/help/clipboard";
} // namespace

TCB_PromptForm::TCB_PromptForm(TPreferences &prefs, QWidget *parent) : QDialog(parent), m_prefs(prefs)
{
    setObjectName(QStringLiteral("CB_PromptForm"));
    setWindowTitle(QStringLiteral("Lectavox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(tr("Copy Clipboard to Speech Buffer ?"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *buttons = new QHBoxLayout;
    m_new = new QPushButton(tr("&New"), this);
    m_new->setObjectName(QStringLiteral("NewBtn"));
    m_append = new QPushButton(tr("&Append"), this);
    m_append->setObjectName(QStringLiteral("AppendBtn"));
    m_append->setToolTip(tr("Append text to current article"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->setToolTip(tr("Cancel clipboard copy to Lectavox"));
    for (QPushButton *b : {m_new, m_append, m_cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    m_details = new QPushButton(this);
    m_details->setObjectName(QStringLiteral("DetailsBtn"));
    m_details->setFlat(true);
    layout->addWidget(m_details, 0, Qt::AlignLeft);

    m_detailPanel = new QWidget(this);
    auto *form = new QFormLayout(m_detailPanel);
    m_watch = new QCheckBox(tr("&Watch Clipboard"), m_detailPanel);
    m_watch->setObjectName(QStringLiteral("WatchCbx"));
    m_watch->setWhatsThis(tr("Watch Clipboard controls whether Lectavox monitors the clipboard for changes.  If you "
                             "uncheck the option here, use the Clipboard Options panel under Lectavox options to "
                             "re-enable the clipboard."));
    form->addRow(m_watch);
    m_threshold = new QSpinBox(m_detailPanel);
    m_threshold->setObjectName(QStringLiteral("ThresholdSpin"));
    m_threshold->setRange(0, 1000000);
    m_threshold->setSuffix(tr(" characters"));
    m_threshold->setWhatsThis(tr("Ignore Clipboard Text lets you set a minimum length for clipboard text read by "
                                 "Lectavox.  This allows you to use the clipboard for routine cut and paste "
                                 "operations without receiving clipboard notifications."));
    form->addRow(tr("&Ignore Clipboard Text less than"), m_threshold);
    m_delay = new QSpinBox(m_detailPanel);
    m_delay->setObjectName(QStringLiteral("DelaySpin"));
    m_delay->setRange(1, 3600);
    m_delay->setSuffix(tr(" seconds"));
    m_delay->setWhatsThis(tr("Display Prompt allows you to configure the length of time this dialog will be "
                             "displayed before automatically closing."));
    form->addRow(tr("&Display Prompt for"), m_delay);
    m_help = new QLabel(tr(kHelpIdle), m_detailPanel);
    m_help->setWordWrap(true);
    m_help->setMinimumWidth(320);
    form->addRow(m_help);
    auto *moreInfo = new QPushButton(tr("&More Info"), m_detailPanel);
    moreInfo->setObjectName(QStringLiteral("MoreInfoBtn"));
    form->addRow(moreInfo);
    connect(moreInfo, &QPushButton::clicked, this,
            [] { UtilsClass::LaunchWebURL(QStringLiteral("URL_CLIPBOARD_HELP"), QLatin1String(kDefaultHelp)); });
    layout->addWidget(m_detailPanel);

    auto *status = new QHBoxLayout;
    m_mode = new QLabel(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("CountdownLbl"));
    for (QLabel *l : {m_mode, m_count}) {
        l->setStyleSheet(QStringLiteral("color: blue"));
        status->addWidget(l);
    }
    // The countdown stands apart from the mode, and says what it counts.
    status->insertStretch(1);
    layout->addLayout(status);

    // The help box explains the option under the mouse, or the one with the focus.
    for (QWidget *w : std::initializer_list<QWidget *>{m_watch, m_threshold, m_delay})
        w->installEventFilter(this);
    connect(m_new, &QPushButton::clicked, this, [this] { choose(New); });
    connect(m_append, &QPushButton::clicked, this, [this] { choose(Append); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { choose(Cancel); });
    connect(m_details, &QPushButton::clicked, this, [this] {
        showDetails(!m_detailPanel->isVisibleTo(this));
        m_touched = true;
        adjustSize();
    });
    connect(m_watch, &QCheckBox::toggled, this, [this] { m_touched = true; });
    connect(m_threshold, &QSpinBox::valueChanged, this, [this] { m_touched = true; });
    connect(m_delay, &QSpinBox::valueChanged, this, [this] { m_touched = true; });
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, &TCB_PromptForm::tick);

    showDetails(m_prefs.ShowClipboardPromptDetail());
}

void TCB_PromptForm::showDetails(bool on)
{
    // Whether the panel is shown with the window (the window itself may be hidden yet).
    m_detailPanel->setVisible(on);
    m_details->setText(on ? tr("Hide Detail <<") : tr("Show Details >>"));
}

TCB_PromptForm::Action TCB_PromptForm::DefaultAction(int defaultAction, int lastAction, bool canAppend)
{
    const int action = defaultAction == 3 ? lastAction : defaultAction;
    if (action == New)
        return New;
    if (action == Append && canAppend)
        return Append;
    return Cancel;
}

QPushButton *TCB_PromptForm::buttonOf(Action action) const
{
    return action == New ? m_new : action == Append ? m_append : m_cancel;
}

void TCB_PromptForm::Prompt(bool canAppend, bool multiArticle)
{
    {
        const QSignalBlocker a(m_watch), b(m_threshold), c(m_delay);
        m_watch->setChecked(m_prefs.CB_Monitor());
        m_threshold->setValue(m_prefs.CB_ThreshHold());
        m_delay->setValue(std::max(1, m_prefs.CB_PromptDelay()));
    }
    m_touched = false;
    m_append->setEnabled(canAppend);
    m_mode->setText(multiArticle ? tr("Current Mode is Multi-Article Mode")
                                 : tr("Current Mode is Single-Article Mode"));
    m_new->setToolTip(multiArticle ? tr("Add new article") : tr("Overwrite current article"));
    m_left = m_prefs.CB_PromptDelay();
    m_count->setText(countdownText(m_left));
    adjustSize();
    if (m_prefs.CB_PromptLeft() < 0) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        move(m_prefs.CB_PromptLeft(), m_prefs.CB_PromptTop());
    }
    // Stays above the window the text was copied in, without taking over the desktop.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
    activateWindow();
    QPushButton *initial = buttonOf(DefaultAction(m_prefs.CB_DfltPromptAction(), m_prefs.CB_LastPromptAction(), canAppend));
    initial->setDefault(true);
    initial->setFocus();
    if (m_prefs.CB_Prompt())
        m_countdown.start();
}

QString TCB_PromptForm::countdownText(int seconds) { return tr("Closes in %1 s").arg(seconds); }

void TCB_PromptForm::tick()
{
    --m_left;
    m_count->setText(countdownText(std::max(0, m_left)));
    if (m_left < 0)
        choose(DefaultAction(m_prefs.CB_DfltPromptAction(), m_prefs.CB_LastPromptAction(), m_append->isEnabled()));
}

void TCB_PromptForm::choose(Action action)
{
    m_countdown.stop();
    m_prefs.SetCB_LastPromptAction(action);
    UtilsClass::LogMessageW(QStringLiteral("Clipboard prompt: ") +
                            (action == New ? QStringLiteral("New") : action == Append ? QStringLiteral("Append") : QStringLiteral("Cancel")));
    hide();
    storeOptions();
    if (action != Cancel)
        Q_EMIT chosen(action);
}

void TCB_PromptForm::storeOptions()
{
    if (!m_touched)
        return;
    m_touched = false;
    const bool watching = m_watch->isChecked();
    m_prefs.SetShowClipboardPromptDetail(m_detailPanel->isVisibleTo(this));
    m_prefs.SetCB_ThreshHold(m_threshold->value());
    if (m_delay->value() > 0)
        m_prefs.SetCB_PromptDelay(m_delay->value());
    m_prefs.Save();
    if (watching != m_prefs.CB_Monitor())
        Q_EMIT watchingChanged(watching);
}

void TCB_PromptForm::closeEvent(QCloseEvent *event)
{
    // It closes by its buttons (or its countdown) only.
    event->ignore();
}

void TCB_PromptForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        choose(Cancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TCB_PromptForm::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *w = qobject_cast<QWidget *>(watched)) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)
            m_help->setText(w->whatsThis());
        else if (event->type() == QEvent::Leave)
            m_help->setText(tr(kHelpIdle));
    }
    return QDialog::eventFilter(watched, event);
}
