#pragma once

// Saving articles as text files: one article where the save window says, or every article
// into a folder (one file each, named by its title, never outside that folder).

#include <QList>
#include <QObject>

class QWidget;
class TMemoEntry;
class TPreferences;

class ArticleSaving : public QObject {
    Q_OBJECT
public:
    // The save and folder windows belong to `window`.
    ArticleSaving(TPreferences &prefs, QWidget *window);

    // "Save Article As": asks where, then writes `article` (refused for none, an empty one and
    // one read from its file).
    void SaveAs(TMemoEntry *article);
    // "Save All Articles": asks for the folder, then writes each article kept in the list
    // (those read from their files are left out); the failures are told together.
    void SaveAll(const QList<TMemoEntry *> &articles);

Q_SIGNALS:
    // What was saved, for the status line.
    void saved(const QString &status);
    // Something the user must read: a refusal or a failure.
    void problem(const QString &message);

private:
    TPreferences &m_prefs;
    QWidget *m_window;
};
