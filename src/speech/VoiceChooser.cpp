#include "speech/VoiceChooser.h"

#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"

#include <QRandomGenerator>

QStringList TVoiceChooser::FavoriteNames(const TVoiceList &voices)
{
    QStringList names;
    for (int i = 0; i < voices.Count(); ++i) {
        const TVoiceEntry *v = voices.Item(i);
        if (v->Favorite && (!v->Engine || v->Engine->Enabled))
            names << v->Name;
    }
    return names;
}

QString TVoiceChooser::Next(int how, const QString &selected)
{
    if (how == Random && !m_favorites.isEmpty())
        return m_favorites[QRandomGenerator::global()->bounded(int(m_favorites.size()))];
    if (how == RoundRobin && !m_favorites.isEmpty()) {
        m_index = m_index + 1 >= m_favorites.size() ? 0 : m_index + 1;
        return m_favorites[m_index];
    }
    return selected;
}
