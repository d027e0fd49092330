#include "documents/ExtractorProcess.h"

#include "platform/os/WorkFiles.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

ExtractorRun RunExtractor(const QString &program, const QStringList &args, const QString &workingFolder,
                          int timeoutMs, bool keepOutput, qint64 maxOutput, const std::function<bool()> &cancelled)
{
    ExtractorRun run;
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    if (!keepOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    // The extractor dies with the thread that waits for it, also when the program is killed
    // (an extractor left to run could write into a deleted work file for ever).
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted(30000)) {
        run.end = ExtractorRun::End::FailedToStart;
        return run;
    }
    // A run stopped by a signal ends the extractor with it.
    const qint64 pid = p.processId();
    os::noteChildProcess(pid);
    struct Forget {
        qint64 pid;
        ~Forget() { os::forgetChildProcess(pid); }
    } forget{pid};
    QByteArray errors;
    QElapsedTimer clock;
    clock.start();
    run.end = ExtractorRun::End::Exited;
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning)
            break;
        if (keepOutput)
            run.output += p.readAllStandardOutput();
        errors += p.readAllStandardError();
        if (errors.size() > 65536)
            errors = errors.right(8192);
        if (cancelled && cancelled())
            run.end = ExtractorRun::End::Cancelled;
        else if (clock.elapsed() > timeoutMs)
            run.end = ExtractorRun::End::TimedOut;
        else if (run.output.size() > maxOutput)
            run.end = ExtractorRun::End::TooMuchOutput;
        if (run.end != ExtractorRun::End::Exited) {
            p.kill();
            p.waitForFinished(5000);
            run.output.clear();
            return run;
        }
    }
    if (keepOutput)
        run.output += p.readAllStandardOutput();
    errors += p.readAllStandardError();
    run.errorOutput = QString::fromLocal8Bit(errors.right(2000)).trimmed();
    if (keepOutput && run.output.size() > maxOutput) {
        run.end = ExtractorRun::End::TooMuchOutput;
        run.output.clear();
        return run;
    }
    if (p.exitStatus() == QProcess::CrashExit)
        run.end = ExtractorRun::End::Crashed;
    run.exitCode = p.exitCode();
    return run;
}
