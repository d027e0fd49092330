#pragma once
// Files as articles, without widgets: a document's text as a text file, whether a file's text
// is held in the editor or spoken from its file, the title and voice a file gives its article,
// and an article written out as a text file.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace articlefiles {

// The editor holds at most this many bytes of text; a larger text is spoken from its file.
constexpr qint64 kEditorBudget = 50'000'000;

// The text file of `source`: the file itself when it is plain text or of a type that no
// reader knows (`*converted` false), else the document's text written to a new file in
// `folder` (`*converted` true; the caller deletes it). Raises the reader's exceptions, and
// EEmptyFileException for an empty file or a document without text. Any thread.
QString DocumentToTextFile(const QString &source, const QString &folder, int unicodePdf,
                           const std::function<bool()> &cancelled, bool *converted);

// True when a text of `bytes` is spoken from its file rather than held in the editor:
// "MaxArticleSize" (below 1: no limit of its own) or the editor's budget.
bool SpokenFromFile(qint64 bytes, qint64 maxArticleSize);

// The voice named by the first <Voice>…</Voice> element in `head` (the first 256 bytes of a
// file); empty when there is none.
QString VoiceTag(const QByteArray &head);

// The title a file gives its article: its name without folder and last extension.
QString TitleOf(const QString &path);

// Writes `text` to `path` atomically: UTF-8 without a mark when `utf8`, else the mark FF FE
// and UTF-16 little-endian. Empty on success, else the reason.
QString SaveArticleText(const QString &path, const QString &text, bool utf8);

// What one file becomes as an article (read or converted off the GUI thread).
struct OpenedFile {
    QString path;
    QString title;
    QString voiceTag;
    QString text;     // the article's text, when the editor holds it
    QString external; // else the text file it is spoken from (the file itself or its kept conversion)
    QString error;    // why it cannot be opened, for the user; empty on success
    bool copyProtected = false;
};

// Reads `path` for an article: documents are converted first (into `folder`); a text above
// the limits is not read but spoken from its file, a converted one kept for the session.
OpenedFile Open(const QString &path, int unicodePdf, qint64 maxArticleSize, const QString &folder,
                const std::function<bool()> &cancelled = {});

// The kept conversion of a large document opened in this session, when the document has not
// changed since (same size and time stamp); empty otherwise.
QString KeptConversion(const QString &document);

// Opens files one after the other off the GUI thread and hands each result over on it, so
// that the window makes each article as its file is ready and can be cancelled in between.
// The first file that fails ends the run (the articles made before it stay).
class OpenFilesJob : public QObject {
    Q_OBJECT
public:
    struct Params {
        QStringList paths;
        int unicodePdf = 0;
        qint64 maxArticleSize = 0;
        QString folder; // where documents are converted
    };
    explicit OpenFilesJob(Params params, QObject *parent = nullptr);
    ~OpenFilesJob() override;
    void Start();
    // Stops after the file being read (a document's reader is told to stop).
    void Cancel();
    bool Running() const { return m_running; }

Q_SIGNALS:
    void fileStarted(int index, const QString &path);
    void opened(const articlefiles::OpenedFile &file);
    void finished(bool cancelled);

private:
    void next();
    Params m_params;
    int m_index = 0;
    bool m_running = false;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};

} // namespace articlefiles
