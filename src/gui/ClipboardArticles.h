#pragma once
// What a text copied in another program becomes: a new article, an addition to the current
// one, a question, or nothing, by the settings, the article mode and what is being read.

#include <QObject>
#include <QString>

class ClipboardWatcher;
class TCB_PromptForm;
class TMemoListBox_2;
class TPreferences;
class QWidget;

// What the clipboard's articles ask of the program and tell it to do.
class ClipboardHost {
public:
    enum class Reading {
        Idle,
        Starting, // the voice starts or a reading stops: a copy waits for nothing and is dropped
        Reading,  // reading aloud or paused: a copy may interrupt it
        Busy,     // anything else (a title, a page break, a file being written)
    };
    virtual ~ClipboardHost() = default;
    // Copies count only once the program is up and until it ends.
    virtual bool Ready() const = 0;
    virtual Reading ReadingState() const = 0;
    virtual void StopReading() = 0;
    virtual void AddArticle(const QString &text) = 0;
    // A text was taken; `notify`: the tray tells that it was imported.
    virtual void Imported(bool notify) = 0;
};

class ClipboardArticles : public QObject {
    Q_OBJECT
public:
    // The watcher and the question belong to `window`.
    ClipboardArticles(TPreferences &prefs, TMemoListBox_2 &list, ClipboardHost &host, QWidget *window);
    ClipboardWatcher *Watcher() const { return m_watcher; }
    TCB_PromptForm *Prompt() const { return m_prompt; }

    // A text another program copied: ignored, asked about, or taken by the settings.
    void TextCopied(const QString &text);
    // Takes `text`: 0 as a new article, 1 appended to the current one (a new article when there
    // is none); anything else takes nothing. `notify`: the tray tells of the import.
    void Take(int action, bool notify, const QString &text);
    // Turns watching the clipboard on or off ("CB_Monitor", saved at once).
    void ToggleWatching();
    // Follows the stored choice again (after the options were changed).
    void ApplySettings();

Q_SIGNALS:
    void watchingChanged(bool on);

private:
    bool mayTakeDuringReading();
    TPreferences &m_prefs;
    TMemoListBox_2 &m_list;
    ClipboardHost &m_host;
    ClipboardWatcher *m_watcher;
    TCB_PromptForm *m_prompt;
    QString m_promptText; // the copied text the question is about
};
