#pragma once
// Helpers shared by the tests: the private folders of the test process and
// small file utilities.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

class TPreferences;

// Readable test failure messages for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (const QString &s : l)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
QT_END_NAMESPACE

namespace testsupport {

// The root of this test process's private folders (config, data, tmp, program).
QString root();
// The build folder, where the program and its shipped data files are.
QString buildDir();
QByteArray readFile(const QString &path);
// The path of a test fixture (tests/fixtures/NAME).
QString fixture(const char *name);
void writeFile(const QString &path, const QByteArray &data);
// What ffprobe says of an audio file: the `entries` (-show_entries) as CSV without names,
// one line per stream.
QString probe(const QString &file, const char *entries = "stream=codec_name,sample_rate,channels");
// Writes an executable `folder`/pdftotext that never ends: it writes its process id to
// `folder`/pid and sleeps. Returns the path of the pid file.
QString writeStuckExtractor(const QString &folder);
// The process id in `pidFile`, 0 while it is not written.
qint64 pidIn(const QString &pidFile);

// Sets up the private folders and points XDG_CONFIG_HOME, XDG_DATA_HOME,
// TMPDIR and the program folder at them. Called once by the test main.
void initEnvironment();
// Empties the settings and data folders (settings file, article list, copied data files,
// log) so that the next window starts as on a first start, whatever ran before it in
// this process. The test mains do it before every test.
void freshProfile();
// Calls freshProfile before every test of the run.
void freshProfileForEveryTest();
// A settings object loaded from an empty settings file (every value its default).
std::unique_ptr<TPreferences> freshPreferences();

// Mounts a tmpfs of `size` (such as "8m") on `folder`, read-only when asked (which even
// root cannot write to); false where this machine does not allow it. unmountSmallDisk undoes it.
bool mountSmallDisk(const QString &folder, const char *size, bool readOnly = false);
void unmountSmallDisk(const QString &folder);

// The process's peak resident memory in bytes (VmHWM in /proc), counted from the last
// resetPeakMemory() (which gives freed memory back and starts it again at the memory resident now).
void resetPeakMemory();
qint64 peakMemory();

// Removes the private folders.
void cleanupEnvironment();

// For a test whose engine keeps something of the speech before it (eSpeak NG's prosody):
// true when the test is the only one its process runs, so it goes on; otherwise runs it again
// as the only test of a new process of this binary, expects it to pass there, and returns false.
bool RunsAlone();

} // namespace testsupport
