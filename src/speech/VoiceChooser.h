#pragma once
// How a voice is chosen for each new article or each file of a batch: the one selected,
// a random favourite, or the favourites in turn.

#include <QString>
#include <QStringList>

class TVoiceList;

class TVoiceChooser {
public:
    enum How { Select = 0, Random = 1, RoundRobin = 2 };
    // The names of the favourite voices of enabled engines, in catalogue order.
    static QStringList FavoriteNames(const TVoiceList &voices);

    void SetFavorites(const QStringList &names) { m_favorites = names; }
    const QStringList &Favorites() const { return m_favorites; }
    // The next voice: `selected` for Select (and whenever there are no favourites).
    QString Next(int how, const QString &selected);

private:
    QStringList m_favorites;
    int m_index = -1;
};
