#pragma once
// A text extractor (pdftotext, antiword) run as a child process: an argument list, never a
// shell; its own working folder; stopped when it runs too long, writes too much or the
// caller cancels.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct ExtractorRun {
    enum class End { Exited, FailedToStart, Crashed, TimedOut, TooMuchOutput, Cancelled };
    End end = End::FailedToStart;
    int exitCode = -1;
    QByteArray output;   // standard output, when asked for
    QString errorOutput; // the last lines of standard error
};

// Runs `program` with `args` in `workingFolder`, waits for it and tells how it ended.
// Standard output is kept (up to `maxOutput` bytes) when `keepOutput` is set, else dropped.
ExtractorRun RunExtractor(const QString &program, const QStringList &args, const QString &workingFolder,
                          int timeoutMs, bool keepOutput, qint64 maxOutput, const std::function<bool()> &cancelled);
