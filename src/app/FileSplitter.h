#pragma once
// Cuts one text file into numbered pieces: of about a target size (ending after a full stop),
// or at every occurrence of strings the user lists. UTF-16 input (either byte order) gives
// UTF-16 little-endian pieces that each start with FF FE; other input is cut as bytes and a
// UTF-8 mark is dropped. Each piece is written whole or not at all. Memory does not grow with
// the file. No widgets: the splitter window and "--split" share it.

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace filesplitter {

struct Options {
    QString input;        // the text file that is read (the document's conversion, when it is one)
    QString outputFolder;
    QString baseName;
    int naming = 0;       // 0 number after the name ("report_001"), 1 before ("001_report")
    int firstNumber = 1;
    int method = 0;       // 0 by size, 1 by strings
    qint64 targetBytes = 5 * 1024;
    QStringList markers;  // method 1, each non-empty
};

// Longest string to split by, in characters (the window the search slides is twice as long).
constexpr int kMaxMarkerLength = 511;

// The file name of piece `number`: "report_001.txt", "001_report.txt", "report_1000.txt".
QString PieceName(const Options &o, int number);
// The strings of a comma-separated list, trimmed, empty ones dropped.
QStringList Markers(const QString &commaList);
// Why the strings cannot be split by, or empty: none at all, or one that is too long.
QString MarkersProblem(const QStringList &markers);
// Why `baseName` (trimmed) cannot name pieces, or empty.
QString BaseNameProblem(const QString &baseName);
// Why the run would harm the input or cannot write its pieces, or empty: `input` (the user's
// file) would itself be overwritten by a piece, or the output folder cannot be written.
QString TargetProblem(const Options &o, const QString &input);
// The number of pieces a split by size is announced with: the size divided by the target
// (whole pieces only; the split itself may make one more).
qint64 EstimatePieces(qint64 inputBytes, qint64 targetBytes);

struct Result {
    int pieces = 0;
    QStringList files; // written, in order (none in a preview)
    bool cancelled = false;
    QString error;     // why it stopped, empty on success
};

// Splits (or, with `preview`, only counts the pieces of a split by strings). On failure or
// cancel the piece being written is discarded; the finished ones stay. `progress` gets the
// bytes read so far and the input's size.
Result Split(const Options &o, bool preview, const std::function<bool()> &cancelled = {},
             const std::function<void(qint64 done, qint64 total)> &progress = {});

// A split off the GUI thread: the document is converted to text first (into `convertFolder`)
// when it is not a text file, the conversion removed afterwards.
class SplitJob : public QObject {
    Q_OBJECT
public:
    struct Params {
        QString source;        // the user's file
        QString convertFolder; // where a document's text is written
        int unicodePdf = 0;
        bool preview = false;
        QString textFile;      // the source's text from an earlier run; empty: made by the job
        bool keepConversion = false; // a document's text is left for the caller (conversionKept)
        Options options;       // `input` is filled in by the job
    };
    explicit SplitJob(Params params, QObject *parent = nullptr);
    ~SplitJob() override;
    void Start();
    void Cancel() { m_cancelled->store(true); }

Q_SIGNALS:
    void converting();
    // The document's text the job made and left for the caller (keepConversion); empty if none.
    void conversionKept(const QString &textFile);
    void progress(int percent);
    // The source's size in bytes after conversion (what a preview by size is counted on).
    void finished(const filesplitter::Result &result, qint64 inputBytes);
    void failed(const QString &message);

private:
    Params m_params;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};

} // namespace filesplitter
