#include "gui/AboutDialog.h"

#include "app/ProgramInfo.h"
#include "gui/BuddyLabel.h"
#include "platform/os/Libraries.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"

#include <QDialogButtonBox>
#include <QMap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// One line of the details: a paragraph, never a table's cell (a table's frame puts characters
// into the text that screen readers read aloud or stop at).
QString line(const QString &text) { return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>"); }

QString enginesText(const TLectavoxTTS *tts)
{
    if (!tts || !tts->Voices || tts->Voices->Count() == 0)
        return QStringLiteral("<p>") + TAboutForm::tr("No speech engine was found.") + QStringLiteral("</p>");
    // Voices by engine, in the order the catalogue has them.
    QStringList order;
    QMap<QString, int> voices;
    QMap<QString, QString> interfaces;
    for (int i = 0; i < tts->Voices->Count(); ++i) {
        const TEngineEntry *e = tts->Voices->Item(i)->Engine;
        if (!e)
            continue;
        if (!voices.contains(e->EngineName))
            order << e->EngineName;
        ++voices[e->EngineName];
        interfaces[e->EngineName] = e->Interface == QLatin1String("Sapi4") ? TAboutForm::tr("older speech interface")
                                                                           : TAboutForm::tr("newer speech interface");
    }
    QString html;
    for (const QString &engine : order)
        html += line(TAboutForm::tr("%1: %2, %3")
                         .arg(engine,
                              voices[engine] == 1 ? TAboutForm::tr("1 voice") : TAboutForm::tr("%1 voices").arg(voices[engine]),
                              interfaces[engine]));
    return html;
}

} // namespace

QString TAboutForm::DetailsText(const TLectavoxTTS *tts)
{
    QString html = QStringLiteral("<h3>") + tr("Speech engines") + QStringLiteral("</h3>") + enginesText(tts);
    html += QStringLiteral("<h3>") + tr("Libraries") + QStringLiteral("</h3>");
    for (const os::LibraryInfo &l : os::UsedLibraries())
        html += line(tr("%1 %2, %3: %4").arg(l.name, l.version.isEmpty() ? tr("not found") : l.version, l.licence, l.purpose));
    return html;
}

TAboutForm::TAboutForm(const TLectavoxTTS *tts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About Lectavox"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("<b>%1 %2</b><br>%3")
                                 .arg(ProgramInfo::Name(), ProgramInfo::Version(), tr("A text-to-speech reader.")),
                             this);
    title->setObjectName(QStringLiteral("VersionLabel"));
    title->setAccessibleName(ProgramInfo::Name() + u' ' + ProgramInfo::Version());
    layout->addWidget(title);
    Details = new QTextBrowser(this);
    Details->setObjectName(QStringLiteral("DetailsBrowser"));
    Details->setHtml(DetailsText(tts));
    layout->addWidget(gui::BuddyLabel(this, tr("&Engines and libraries:"), Details));
    layout->addWidget(Details, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(620, 480);
    Details->setFocus();
}
