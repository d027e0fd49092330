#include "gui/Announcements.h"

#include "gui/Announcer.h"

#include <QTimer>

Announcements::Announcements(Announcer *out, QObject *parent) : QObject(parent), m_out(out)
{
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    m_deadline->setInterval(kLongestWaitMs);
    connect(m_deadline, &QTimer::timeout, this, [this] { sayWaiting(0); });
}

void Announcements::SetEnabled(bool on)
{
    m_enabled = on;
    if (!on) {
        m_waiting.clear();
        m_deadline->stop();
    }
}

void Announcements::Tell(const QString &text)
{
    if (!m_enabled || text.isEmpty())
        return;
    if (!m_speaking) {
        m_out->Say(text);
        return;
    }
    m_waiting.append(text);
    if (!m_deadline->isActive())
        m_deadline->start();
}

void Announcements::Alert(const QString &text)
{
    if (m_enabled && !text.isEmpty())
        m_out->Say(text);
}

void Announcements::Lead(const QString &text)
{
    if (m_enabled && !text.isEmpty())
        m_out->Say(text, 0);
}

int Announcements::ReadingStarted(const void *what, const QString &text)
{
    if (what == m_reading || !m_enabled)
        return 0;
    m_reading = what;
    Lead(text);
    return SayingMs(text);
}

int Announcements::SayingMs(const QString &text)
{
    // Some 14 characters a second, and the time the screen reader takes to begin.
    return qMin(kLongestLeadMs, 300 + int(text.size()) * 70);
}

void Announcements::ReadingEnded(const QString &text)
{
    m_reading = nullptr;
    SetVoiceSpeaking(false);
    Tell(text);
}

void Announcements::SetVoiceSpeaking(bool on)
{
    m_speaking = on;
    if (!on)
        sayWaiting(Announcer::kQuietMs);
}

void Announcements::WordHeard(bool lastOfSentence)
{
    if (lastOfSentence && !m_waiting.isEmpty())
        sayWaiting(kLastWordMs);
}

bool Announcements::EndsSentence(QStringView word, QStringView after)
{
    for (const QChar c : after) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            return true; // the end of a paragraph or line
        if (!c.isSpace())
            break;
    }
    if (after.isEmpty())
        return true; // the end of the text
    if (!after.front().isSpace() && after.front().unicode() < 0x3000)
        return false; // "3.5", "e.g": the word goes on
    // Closing quotes and brackets may stand after the full stop.
    auto closing = [](QChar c) {
        return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\u201D' || c == u'\u2019' || c == u'\u00BB' ||
               c == u'\u300D';
    };
    qsizetype n = word.size();
    while (n > 0 && closing(word[n - 1]))
        --n;
    static const QString stops = QStringLiteral(".!?;:\u2026\u3002\uFF01\uFF1F");
    return n > 0 && stops.contains(word[n - 1]);
}

void Announcements::sayWaiting(int delayMs)
{
    m_deadline->stop();
    if (m_waiting.isEmpty())
        return;
    const QString text = m_waiting.join(QStringLiteral(". "));
    m_waiting.clear();
    if (m_enabled)
        m_out->Say(text, delayMs);
}
