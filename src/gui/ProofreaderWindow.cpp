#include "gui/ProofreaderWindow.h"

#include "articles/MemoEntryUnit.h"
#include "settings/PreferenceUnit.h"
#include "settings/ui/WindowPlacement.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>


TextLook ProofreaderLook::FromSettings(const TPreferences &p)
{
    // Each value the proofreader has not set of its own is the articles'.
    const auto text = [](const QString &own, const QString &article) { return own.trimmed().isEmpty() ? article : own; };
    const auto number = [](int own, int article) { return own == -999 ? article : own; };
    const auto colour = [](int own, int article) { return own == -1 ? article : own; };
    return textlook::Make(text(p.PR_FontName(), p.ArticleFontName()), number(p.PR_FontSize(), p.ArticleFontSize()),
                          number(p.PR_FontPitch(), p.ArticleFontPitch()), text(p.PR_FontStyleString(), p.ArticleStyleString()),
                          colour(p.PR_ForegroundColor(), p.ForegroundColor()), colour(p.PR_BackgroundColor(), p.BackgroundColor()),
                          colour(p.PR_HL_ForegroundColor(), p.HL_ForegroundColor()),
                          colour(p.PR_HL_BackgroundColor(), p.HL_BackgroundColor()));
}

TProofReaderForm::TProofReaderForm(TPreferences &prefs, TLectavoxTTS &tts, ProofreaderHost host, QWidget *owner)
    : QDialog(owner, Qt::Window), m_prefs(prefs), m_tts(tts), m_host(std::move(host))
{
    setObjectName(QStringLiteral("ProofReaderForm"));
    setWindowTitle(tr("Lectavox Proofread"));
    // Above the program the text came from, from its first showing on.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    m_entry = new TMemoEntry(this);
    m_entry->setObjectName(QStringLiteral("TextEntry"));
    m_entry->Editor()->setAccessibleName(tr("Proofread text"));
    m_entry->Editor()->viewport()->installEventFilter(this);
    layout->addWidget(m_entry, 1);

    auto *panel = new QHBoxLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    fillVoices();
    m_voiceLabel = new QLabel(tr("&Voice:"), this);
    m_voiceLabel->setBuddy(ComboBox1);
    SpeedTrackBar = new QSlider(Qt::Horizontal, this);
    SpeedTrackBar->setObjectName(QStringLiteral("SpeedTrackBar"));
    m_speedLabel = new QLabel(tr("&Speed:"), this);
    m_speedLabel->setBuddy(SpeedTrackBar);
    SpeedValueLabel = new QLabel(this);
    SpeedValueLabel->setObjectName(QStringLiteral("SpeedValueLabel"));
    SpeedNotSupportedLabel = new QLabel(tr("Voice does not support speed adjustment"), this);
    SpeedNotSupportedLabel->setObjectName(QStringLiteral("SpeedNotSupportedLabel"));
    auto *font = new QPushButton(tr("&Font / Colors"), this);
    font->setObjectName(QStringLiteral("FontButton"));
    AutoCloseCheckBox = new QCheckBox(tr("&Close Window When Speaking Finished"), this);
    AutoCloseCheckBox->setObjectName(QStringLiteral("AutoCloseCheckBox"));
    // Long voice names do not widen the window past the screen: the list shows them whole.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(18);
    for (QWidget *w : std::initializer_list<QWidget *>{m_voiceLabel, ComboBox1, m_speedLabel, SpeedTrackBar, SpeedValueLabel,
                                                       SpeedNotSupportedLabel})
        panel->addWidget(w);
    panel->setStretchFactor(ComboBox1, 1);
    layout->addLayout(panel);
    auto *second = new QHBoxLayout;
    second->addWidget(font);
    second->addWidget(AutoCloseCheckBox);
    second->addStretch();
    layout->addLayout(second);

    applyLook(ProofreaderLook::FromSettings(m_prefs));

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TProofReaderForm::voiceChosen);
    connect(font, &QPushButton::clicked, this, &TProofReaderForm::fontAndColours);
    connect(AutoCloseCheckBox, &QCheckBox::clicked, this, [this](bool on) {
        m_prefs.SetPR_AutoClose(on);
        m_prefs.Save();
    });
    // Centred by the size it really opens at (its controls may need more than the default).
    resize(QSize(560, 320).expandedTo(minimumSizeHint()));
    if (!WindowPlacement::RestoreWindowPlacement(this))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
}

TProofReaderForm::~TProofReaderForm() = default;

void TProofReaderForm::Start(const QString &text)
{
    m_entry->SetText(text);
    m_speakOnShow = true;
    show();
}

void TProofReaderForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    {
        const QSignalBlocker block(ComboBox1);
        selectVoice(m_prefs.PR_VoiceCaption().trimmed().isEmpty() ? m_prefs.TTS_DefaultVoiceName() : m_prefs.PR_VoiceCaption());
    }
    // Bound only now, so that filling the bar does not count as a move.
    disconnect(SpeedTrackBar, &QSlider::valueChanged, this, nullptr);
    connect(SpeedTrackBar, &QSlider::valueChanged, this, &TProofReaderForm::speedMoved);
    AutoCloseCheckBox->setChecked(m_prefs.PR_AutoClose());
    setControlsEnabled(true);
    raise();
    activateWindow();
    // Speaking starts once the window is up, for the text it was opened with: showing it again
    // (restored from a minimised state) goes on with what it was doing.
    if (!std::exchange(m_speakOnShow, false))
        return;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_host.Speak)
            m_host.Speak(m_entry);
    });
}

void TProofReaderForm::fillVoices()
{
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(m_tts.GetVoiceNamesArray());
}

void TProofReaderForm::VoicesChanged()
{
    m_voice = nullptr;
    const QString current = m_entry->VoiceName;
    fillVoices();
    const QSignalBlocker block(ComboBox1);
    selectVoice(current);
}

void TProofReaderForm::selectVoice(const QString &name)
{
    const int index = ComboBox1->findText(name);
    ComboBox1->setCurrentIndex(index >= 0 ? index : 0);
    m_entry->VoiceName = ComboBox1->currentText();
    m_voice = m_tts.Voices->FindVoice(QStringLiteral("*"), m_entry->VoiceName, false);
    if (!m_voice)
        return;
    if (m_voice->RangesUndetermined() && m_voice->SpeechAPI)
        m_voice->SpeechAPI->SetVoiceDefaultValues(m_voice);
    const bool on = m_voice->SpeedSupported && m_voice->SpeedMin <= m_voice->SpeedMax;
    SpeedTrackBar->setVisible(on);
    SpeedValueLabel->setVisible(on);
    SpeedNotSupportedLabel->setVisible(!on);
    if (on) {
        const QSignalBlocker block(SpeedTrackBar);
        SpeedTrackBar->setRange(m_voice->SpeedMin, m_voice->SpeedMax);
        SpeedTrackBar->setValue(m_voice->Speed);
        SpeedValueLabel->setText(QString::number(m_voice->Speed));
    }
}

void TProofReaderForm::voiceChosen()
{
    m_prefs.SetPR_VoiceCaption(ComboBox1->currentText());
    m_prefs.Save();
    selectVoice(ComboBox1->currentText());
    if (speaking() && m_host.Restart)
        m_host.Restart(m_entry);
}

void TProofReaderForm::speedMoved(int value)
{
    SpeedValueLabel->setText(QString::number(value));
    if (m_voice)
        m_voice->Speed = value;
    if (!speaking())
        return;
    // Moves in quick succession restart the reading once, a second after the last.
    if (!SpeedTimer) {
        SpeedTimer = new QTimer(this);
        SpeedTimer->setSingleShot(true);
        SpeedTimer->setInterval(1000);
        connect(SpeedTimer, &QTimer::timeout, this, [this] {
            if (speaking() && m_host.Restart)
                m_host.Restart(m_entry);
        });
    }
    SpeedTimer->start();
}

void TProofReaderForm::applyLook(const TextLook &look)
{
    m_entry->Editor()->setFont(look.font);
    QPalette palette = m_entry->Editor()->palette();
    palette.setColor(QPalette::Text, look.text);
    palette.setColor(QPalette::Base, look.background);
    m_entry->Editor()->setPalette(palette);
    m_entry->Editor()->SetHighlightColours(look.highlightText, look.highlightBackground);
}

void TProofReaderForm::fontAndColours()
{
    m_fontDialogOpen = true;
    TLXFontDialog dialog(m_prefs, this);
    dialog.StayOnTop = true; // above the proofreader, which stays above the others
    const QPalette palette = m_entry->Editor()->palette();
    const QPair<QColor, QColor> highlight = m_entry->Editor()->HighlightColours();
    dialog.SetLook({m_entry->Editor()->font(), palette.color(QPalette::Text), palette.color(QPalette::Base), highlight.first,
                    highlight.second});
    if (dialog.Execute()) {
        const TextLook look = dialog.Look();
        applyLook(look);
        m_prefs.SetPR_ForegroundColor(textlook::ToColorRef(look.text));
        m_prefs.SetPR_BackgroundColor(textlook::ToColorRef(look.background));
        m_prefs.SetPR_HL_ForegroundColor(textlook::ToColorRef(look.highlightText));
        m_prefs.SetPR_HL_BackgroundColor(textlook::ToColorRef(look.highlightBackground));
        m_prefs.SetPR_FontName(look.font.family());
        m_prefs.SetPR_FontStyleString(textlook::StyleString(look.font));
        m_prefs.SetPR_FontPitch(textlook::Pitch(look.font));
        m_prefs.SetPR_FontSize(look.font.pointSize());
        m_prefs.Save();
    }
    m_fontDialogOpen = false;
    if (CloseAfterFontDialog) {
        CloseAfterFontDialog = false;
        close();
    }
}

bool TProofReaderForm::speaking() const { return m_host.IsSpeaking && m_host.IsSpeaking(m_entry); }

void TProofReaderForm::SpeakingFinished()
{
    if (!isVisible())
        return;
    if (m_prefs.PR_AutoClose())
        close();
    else
        setControlsEnabled(false);
}

void TProofReaderForm::setControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_voiceLabel, m_speedLabel, ComboBox1, SpeedTrackBar, SpeedValueLabel,
                                                       SpeedNotSupportedLabel})
        w->setEnabled(on);
}

bool TProofReaderForm::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the text stops the reading and closes the window.
    if (watched == m_entry->Editor()->viewport() && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TProofReaderForm::closeEvent(QCloseEvent *event)
{
    if (m_fontDialogOpen) {
        CloseAfterFontDialog = true;
        event->ignore();
        return;
    }
    if (SpeedTimer)
        SpeedTimer->stop();
    try {
        // Only its own reading: the program may be reading something else by now.
        if (speaking() && m_host.Stop)
            m_host.Stop();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Proofreader FormClose Exception, ServerStop: ") + QString::fromUtf8(e.what()));
    }
    WindowPlacement::SaveWindowPlacement(this);
    QWidget::closeEvent(event); // not the dialog's, which would reject() and so close() again
    if (auto notify = std::exchange(OnCloseNotify, nullptr)) {
        try {
            notify();
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("Proofreader FormClose Exception, FOnCloseNotify: ") + QString::fromUtf8(e.what()));
        }
    }
}
