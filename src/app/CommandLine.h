#pragma once
// The program's jobs for terminals and scripts: listing the voices and
// converting text files to audio files, without any window.

#include <QStringList>

namespace CommandLine {
// True when the arguments ask for a command-line job.
bool Wants(const QStringList &args);
// Runs it; the process's exit code.
int Run(const QStringList &args);
} // namespace CommandLine
