#include "app/CommandLine.h"
#include "app/BatchConverter.h"
#include "audio/AudioFormats.h"
#include "app/ArticleFiles.h"
#include "app/FileSplitter.h"
#include "app/BatchInputs.h"

#include "documents/DocParser.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "speech/VoiceChooser.h"
#include "speech/WavePostProcessing.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/os/OsServices.h"
#include "platform/os/WorkFiles.h"
#include "integration/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <unistd.h>

namespace CommandLine {

namespace {

// What a run wrote and the errors it printed, for the notification at its end (--notify).
struct RunRecord {
    QStringList written, errors;
    int failed = 0;
    QString format; // the label of the format written
};
RunRecord g_record;

void err(const QString &line)
{
    g_record.errors << line;
    std::fprintf(stderr, "lectavox: %s\n", line.toUtf8().constData());
}

struct Options {
    QStringList files;
    QString printText;
    QString split, size, marker, base, start; // --split and its choices
    QString output, voice, format, quality, sync;
    QString voiceSelection;
    bool listVoices = false;
    bool overwrite = false;
    bool recursive = false;
    bool keepGoing = false;
    bool besideInput = false;
    bool notify = false;
};

bool parse(const QStringList &args, Options &o, QString *error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString &into) {
            if (i + 1 >= args.size()) {
                *error = a + QStringLiteral(" needs a value");
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == QLatin1String("--list-voices"))
            o.listVoices = true;
        else if (a == QLatin1String("--overwrite"))
            o.overwrite = true;
        else if (a == QLatin1String("--recursive"))
            o.recursive = true;
        else if (a == QLatin1String("--keep-going"))
            o.keepGoing = true;
        else if (a == QLatin1String("--beside-input"))
            o.besideInput = true;
        else if (a == QLatin1String("--notify"))
            o.notify = true;
        else if (a == QLatin1String("--voice-selection")) {
            if (!value(o.voiceSelection))
                return false;
        }
        else if (a == QLatin1String("--convert"))
            continue;
        else if (a == QLatin1String("--print-text")) {
            if (!value(o.printText))
                return false;
        } else if (a == QLatin1String("--split") || a == QLatin1String("--size") || a == QLatin1String("--marker") ||
                   a == QLatin1String("--base") || a == QLatin1String("--start")) {
            QString &into = a == QLatin1String("--split")   ? o.split
                            : a == QLatin1String("--size")  ? o.size
                            : a == QLatin1String("--marker") ? o.marker
                            : a == QLatin1String("--base")  ? o.base
                                                            : o.start;
            if (!value(into))
                return false;
        } else if (a == QLatin1String("--output")) {
            if (!value(o.output))
                return false;
        } else if (a == QLatin1String("--voice")) {
            if (!value(o.voice))
                return false;
        } else if (a == QLatin1String("--format")) {
            if (!value(o.format))
                return false;
        } else if (a == QLatin1String("--quality")) {
            if (!value(o.quality))
                return false;
        } else if (a == QLatin1String("--sync")) {
            if (!value(o.sync))
                return false;
        } else if (a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option '%1'").arg(a);
            return false;
        } else {
            o.files << a;
        }
    }
    return true;
}

// The command line's face of a batch run: progress per file on a terminal, one line per
// failure, and the first failure ends the run unless --keep-going.
class TerminalProgress : public BatchProgress {
public:
    TerminalProgress(const QStringList &files, bool keepGoing)
        : m_files(files), m_keepGoing(keepGoing), m_tty(::isatty(STDERR_FILENO))
    {
    }
    void FileStarted(int index, const QString &) override
    {
        m_index = index;
        m_percent = -1;
    }
    void SetProgress(int percent) override
    {
        if (!m_tty || percent == m_percent)
            return;
        m_percent = percent;
        std::fprintf(stderr, "\r%s: %d%%", name().constData(), percent);
    }
    void FileConverted(int index, const QString &output) override
    {
        if (m_tty)
            std::fprintf(stderr, "\r%s: 100%%\n", QFileInfo(m_files.value(index)).fileName().toUtf8().constData());
        m_percent = -1;
        std::printf("%s\n", output.toUtf8().constData());
        std::fflush(stdout);
        g_record.written << output;
    }
    bool AskContinue(const BatchFailure &f) override
    {
        if (m_tty && m_percent >= 0)
            std::fputc('\n', stderr);
        m_percent = -1;
        // A reader's message that begins with the file's name is not given the name twice.
        const bool named = f.kind != BatchFailure::Kind::DiskFull && f.message.startsWith(f.source);
        err((named ? QString() : f.source + QStringLiteral(": ")) +
            (f.kind == BatchFailure::Kind::DiskFull ? QStringLiteral("the disk is full: ") : QString()) + f.message +
            (f.kind == BatchFailure::Kind::ReadOnlyTarget ? QStringLiteral(" (--overwrite replaces it)") : QString()));
        const bool more = f.index + 1 < m_files.size();
        if (more && !f.furtherFile)
            err(QStringLiteral("stopped: no further file can be written"));
        else if (more && !m_keepGoing)
            err(QStringLiteral("stopped at the first failure (--keep-going converts the other files)"));
        return m_keepGoing;
    }
    // The program's event loop ran the conversion; it ends with the run.
    void RunEnded(End) override { QCoreApplication::exit(0); }

private:
    QByteArray name() const { return QFileInfo(m_files.value(m_index)).fileName().toUtf8(); }

    const QStringList &m_files;
    bool m_keepGoing;
    bool m_tty;
    int m_index = 0;
    int m_percent = -1;
};

// Writes the plain text of a document to standard output.
int printText(const QString &file)
{
    try {
        QString text = TDocParser::DocumentText(file);
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        const QByteArray bytes = text.toUtf8();
        if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) != static_cast<size_t>(bytes.size()) ||
            std::fflush(stdout) != 0) {
            err(QStringLiteral("the text cannot be written to standard output"));
            return 1;
        }
        return 0;
    } catch (const std::exception &e) {
        const QString reason = ExceptionText(e);
        err(reason.contains(file) ? reason : file + QStringLiteral(": ") + reason);
        return 1;
    }
}

// The split's choices from the options; empty on success, else the reason (a usage error).
QString splitOptions(const Options &o, filesplitter::Options &s)
{
    if (o.size.isEmpty() == o.marker.isEmpty())
        return QStringLiteral("--split takes either --size KILOBYTES or --marker TEXT");
    bool ok = true;
    if (!o.size.isEmpty()) {
        const qint64 kb = o.size.toLongLong(&ok);
        if (!ok || kb < 1)
            return QStringLiteral("--size takes a number of kilobytes above 0");
        s.targetBytes = kb * 1024;
    } else {
        s.method = 1;
        s.markers = filesplitter::Markers(o.marker);
        if (const QString problem = filesplitter::MarkersProblem(s.markers); !problem.isEmpty())
            return problem;
    }
    s.firstNumber = o.start.isEmpty() ? 1 : o.start.toInt(&ok);
    if (!ok || s.firstNumber < 0)
        return QStringLiteral("--start takes a number");
    s.baseName = o.base.trimmed().isEmpty() ? QFileInfo(o.split).completeBaseName() : o.base.trimmed();
    return filesplitter::BaseNameProblem(s.baseName);
}

// Splits one file into numbered text files, as the splitter window does; prints their paths.
int splitFile(const Options &o)
{
    filesplitter::Options s;
    if (const QString problem = splitOptions(o, s); !problem.isEmpty()) {
        err(problem);
        return 2;
    }
    s.outputFolder = o.output.isEmpty() ? QDir::currentPath() : o.output;
    QString problem;
    if (!QFileInfo(o.split).isFile())
        problem = QStringLiteral("Input File ") + o.split + QStringLiteral(" does not exist");
    else if (!QFileInfo(s.outputFolder).isDir())
        problem = QStringLiteral("Output Directory ") + s.outputFolder + QStringLiteral(" does not exist");
    else
        problem = filesplitter::TargetProblem(s, o.split);
    bool converted = false;
    if (problem.isEmpty()) {
        try {
            s.input = articlefiles::DocumentToTextFile(o.split, os::tempFolder(), 0, {}, &converted);
        } catch (const std::exception &e) {
            problem = o.split + QStringLiteral(": ") + ExceptionText(e);
        }
    }
    if (!problem.isEmpty()) {
        err(problem);
        return 1;
    }
    const bool tty = ::isatty(STDERR_FILENO);
    int shown = -1;
    const filesplitter::Result r = filesplitter::Split(s, false, {}, [&](qint64 done, qint64 total) {
        const int percent = total > 0 ? int(done * 100 / total) : 0;
        if (tty && percent != shown)
            std::fprintf(stderr, "\r%s: %d%%", QFileInfo(o.split).fileName().toUtf8().constData(), shown = percent);
    });
    if (tty && shown >= 0)
        std::fputc('\n', stderr);
    if (converted)
        QFile::remove(s.input);
    for (const QString &f : r.files)
        std::printf("%s\n", f.toUtf8().constData());
    if (!r.error.isEmpty()) {
        err(r.error);
        return 1;
    }
    err(QFileInfo(o.split).fileName() + QStringLiteral(" was split into %1 files.").arg(r.pieces));
    return 0;
}

} // namespace

namespace {

int runParsed(const Options &o);

// Tells the desktop how a run ended (--notify, for runs started from a file manager, which
// show no terminal): the file written and where, or the errors; "Open folder" shows the
// result in the file manager. Waits while the notification may still be answered.
void notifyEnd(int status)
{
    const QStringList &written = g_record.written;
    const QString &format = g_record.format;
    QString summary, body;
    if (status == 0 && written.size() == 1) {
        summary = QStringLiteral("Converted to %1").arg(format);
        body = QStringLiteral("%1 in %2").arg(QFileInfo(written[0]).fileName(), QDir::toNativeSeparators(QFileInfo(written[0]).absolutePath()));
    } else if (status == 0) {
        QStringList folders;
        for (const QString &f : written)
            if (!folders.contains(QFileInfo(f).absolutePath()))
                folders << QFileInfo(f).absolutePath();
        summary = QStringLiteral("%1 files converted to %2").arg(written.size()).arg(format);
        body = folders.size() == 1 ? QStringLiteral("in %1").arg(folders[0]) : QStringLiteral("each beside its document");
    } else {
        summary = written.isEmpty() ? QStringLiteral("Conversion failed")
                                    : QStringLiteral("%1 converted, %2 failed").arg(written.size()).arg(std::max(1, g_record.failed));
        body = QStringList(g_record.errors.mid(0, 3)).join(u'\n');
    }
    integration::ActionNotification note;
    const bool shown = note.Show(summary, body, status == 0 ? integration::Urgency::Normal : integration::Urgency::Critical,
                                 written.isEmpty() ? QString() : QStringLiteral("Open folder"));
    if (!shown || written.isEmpty() || !note.HasAction())
        return;
    // The program's event loop runs again until the notification is answered or closed.
    QObject::connect(&note, &integration::ActionNotification::actionInvoked, &note, [&] {
        integration::ShowInFileManager(written.last());
        QCoreApplication::exit(0);
    });
    QObject::connect(&note, &integration::ActionNotification::closed, &note, [] { QCoreApplication::exit(0); });
    // A notification kept in the desktop's list may be answered later; the process does not stay for ever.
    QTimer::singleShot(std::chrono::minutes(10), &note, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

bool Wants(const QStringList &args)
{
    return args.contains(QStringLiteral("--list-voices")) || args.contains(QStringLiteral("--convert")) ||
           args.contains(QStringLiteral("--print-text")) || args.contains(QStringLiteral("--split"));
}

int Run(const QStringList &args)
{
    Options o;
    QString error;
    if (!parse(args, o, &error)) {
        err(error);
        return 2;
    }
    if (o.besideInput && !o.output.isEmpty()) {
        err(QStringLiteral("--beside-input and --output name two places for the results: give one"));
        return 2;
    }
    g_record = {};
    const int status = runParsed(o);
    if (o.notify)
        notifyEnd(status);
    return status;
}

namespace {

// The folder for the results of a run without --beside-input; empty (said why) when it cannot be written.
QString resultFolder(const Options &o, const TPreferences &prefs)
{
    QString dir = o.output.isEmpty() ? prefs.ResultFolder() : o.output;
    if (dir.trimmed().isEmpty() || !QFileInfo(dir).isDir())
        dir = o.output.isEmpty() ? QDir::currentPath() : dir;
    // The folder asked for is made, with its parents, as a script expects of a converter.
    if (!o.output.isEmpty() && !QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir)) {
            err(QStringLiteral("%1: the output folder cannot be made").arg(dir));
            return QString();
        }
        err(QStringLiteral("%1: the output folder was made").arg(dir));
    }
    if (!QFileInfo(dir).isDir() || !QFileInfo(dir).isWritable()) {
        err(QStringLiteral("%1: the output folder does not exist or cannot be written").arg(dir));
        return QString();
    }
    return dir;
}

int runParsed(const Options &o)
{
    UtilsClass::GetDataFolder();
    // Scripted runs rotate the log as the window does, so that they cannot fill the disk.
    UtilsClass::RotateLogs();
    UtilsClass::LogWindowsVersion();
    os::tempFolder();
    if (const QString problem = os::tempFolderProblem(); !problem.isEmpty())
        err(problem);
    os::removeStaleWorkFiles();
    // Stopped by Ctrl-C, a logout or a kill: this run's work files go with it. The main thread
    // does it (the signal is passed on to it when another thread got it): it makes the work
    // files and opens them, and so cannot make one again after it was removed.
    static pthread_t mainThread;
    mainThread = ::pthread_self();
    struct sigaction sa {};
    sa.sa_handler = [](int sig) {
        if (!::pthread_equal(::pthread_self(), mainThread)) {
            ::pthread_kill(mainThread, sig);
            return;
        }
        os::removeWorkFilesFromSignalHandler();
        ::_exit(128 + sig);
    };
    sigemptyset(&sa.sa_mask);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
    TPreferences prefs;
    prefs.ReadOnlySession = true;
    prefs.Load();
    if (!o.printText.isEmpty()) {
        if (!o.files.isEmpty() || o.listVoices) {
            err(QStringLiteral("--print-text takes one file and no other job"));
            return 2;
        }
        return printText(o.printText);
    }
    if (!o.split.isEmpty()) {
        if (!o.files.isEmpty() || o.listVoices) {
            err(QStringLiteral("--split takes one file and no other job"));
            return 2;
        }
        return splitFile(o);
    }
    std::unique_ptr<TLectavoxTTS> tts;
    try {
        tts = std::make_unique<TLectavoxTTS>();
        tts->Initialize(false);
        tts->LoadVoiceSettings();
    } catch (const std::exception &e) {
        err(QStringLiteral("the speech engine cannot start: ") + ExceptionText(e));
        return 1;
    }
    if (!tts->HasSpeechInterface() || tts->Voices->Count() == 0) {
        err(QStringLiteral("no voices are installed"));
        return 1;
    }
    if (o.listVoices) {
        for (int i = 0; i < tts->Voices->Count(); ++i) {
            const TVoiceEntry *v = tts->Voices->Item(i);
            std::printf("%s\t%s\t%s\n", v->Name.toUtf8().constData(), v->Engine->DisplayName.toUtf8().constData(),
                        v->Engine->LanguageName.toUtf8().constData());
        }
        return 0;
    }
    if (o.files.isEmpty()) {
        err(QStringLiteral("--convert needs at least one file"));
        return 2;
    }

    // The voice: the option, else the default voice setting, else an English voice.
    QString voice = o.voice.isEmpty() ? prefs.TTS_DefaultVoiceName() : o.voice;
    // Voice names typed on a command line need not match the case.
    for (int i = 0; !o.voice.isEmpty() && i < tts->Voices->Count(); ++i)
        if (tts->Voices->Item(i)->Name.compare(o.voice, Qt::CaseInsensitive) == 0) {
            voice = tts->Voices->Item(i)->Name;
            break;
        }
    if (voice.isEmpty() || !tts->Voices->FindVoice(QStringLiteral("*"), voice, false)) {
        if (!o.voice.isEmpty()) {
            QStringList close;
            for (int i = 0; i < tts->Voices->Count() && close.size() < 8; ++i)
                for (const QString &word : o.voice.split(u' ', Qt::SkipEmptyParts))
                    if (word.size() > 2 && tts->Voices->Item(i)->Name.contains(word, Qt::CaseInsensitive)) {
                        close << tts->Voices->Item(i)->Name;
                        break;
                    }
            err(QStringLiteral("there is no voice \"%1\"%2").arg(o.voice, close.isEmpty() ? QStringLiteral(" (see --list-voices)")
                                                                                         : QStringLiteral("; close: ") + close.join(QStringLiteral(", "))));
            return 2;
        }
        const TVoiceEntry *english = tts->FindEnglishVoice();
        voice = english ? english->Name : tts->Voices->Item(0)->Name;
    }
    voice = tts->Voices->CanonicalName(voice);

    // The format and quality: the options, else the settings.
    int format = prefs.OUT_FileFormat();
    if (!o.format.isEmpty()) {
        format = QualityLists::FormatOfName(o.format);
        if (format < 0) {
            err(QStringLiteral("unknown format \"%1\" (wav, mp3, wma, opus, ogg, flac or m4b)").arg(o.format));
            return 2;
        }
    }
    QStringList qualities;
    QualityLists::GetQualityList(qualities, 1, format);
    QString quality;
    if (!o.quality.isEmpty()) {
        for (const QString &q : qualities)
            if (q.simplified().compare(o.quality.simplified(), Qt::CaseInsensitive) == 0)
                quality = q;
        if (quality.isEmpty()) {
            err(QStringLiteral("\"%1\" is no quality of this format; these are: ").arg(o.quality) +
                qualities.join(QStringLiteral(" | ")));
            return 2;
        }
    } else {
        quality = qualities[QualityLists::SelectedIndex(qualities, prefs.AudioQuality(), format)];
    }
    if (const QString note = QualityLists::EncodingNote(format, quality); !note.isEmpty())
        err(QStringLiteral("\"%1\" is %2: the format has no lower rate").arg(quality.simplified(), note));
    const QString ext = audioformats::Extension(format);
    g_record.format = audioformats::Label(format);

    // The results go to --output, beside their inputs, or to the result folder of the settings.
    QString dir;
    if (!o.besideInput) {
        dir = resultFolder(o, prefs);
        if (dir.isEmpty())
            return 1;
    }

    int how = TVoiceChooser::Select;
    if (!o.voiceSelection.isEmpty()) {
        const QString v = o.voiceSelection.toLower();
        how = v == QLatin1String("select") ? TVoiceChooser::Select
              : v == QLatin1String("random") ? TVoiceChooser::Random
              : v == QLatin1String("round-robin") ? TVoiceChooser::RoundRobin
                                                 : -1;
        if (how < 0) {
            err(QStringLiteral("unknown voice selection \"%1\" (select, random or round-robin)").arg(o.voiceSelection));
            return 2;
        }
    }
    const int sync = o.sync.isEmpty() ? synctext::None : synctext::FromName(o.sync);
    if (sync < 0) {
        err(QStringLiteral("unknown synchronized text \"%1\" (srt, vtt or lrc)").arg(o.sync));
        return 2;
    }
    // Folders give their documents; the output folder is never read as input.
    QStringList problems;
    const QStringList files = BatchInputs::Collect(o.files, o.recursive, dir, &problems);
    for (const QString &p : problems)
        err(p);
    BatchOptions options;
    options.OutputDir = dir;
    options.BesideInput = o.besideInput;
    options.Format = format;
    options.Quality = quality;
    options.Sync = sync;
    options.VoiceSelection = how;
    options.Voice = voice;
    options.Favorites = TVoiceChooser::FavoriteNames(*tts->Voices);
    // A file its owner made read-only is not replaced behind their back.
    options.KeepReadOnlyTargets = !o.overwrite;
    TerminalProgress progress(files, o.keepGoing);
    BatchConverter converter(*tts, progress);
    if (!files.isEmpty()) {
        try {
            converter.Start(files, options);
        } catch (const std::exception &e) {
            err(ExceptionText(e));
            return 1;
        }
        QCoreApplication::exec();
    }
    const int converted = converter.Converted();
    const int failures = converter.Failed() + int(problems.size());
    const qint64 writtenMs = converter.WrittenMs();
    g_record.failed = failures;
    if (files.size() + problems.size() > 1) {
        const qint64 s = writtenMs / 1000;
        err(QStringLiteral("%1 converted, %2 failed, %3:%4:%5 of audio written")
                .arg(converted)
                .arg(failures)
                .arg(s / 3600)
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(s % 60, 2, 10, QLatin1Char('0')));
    }
    return failures == 0 && converted == files.size() && !files.isEmpty() ? 0 : 1;
}

} // namespace

} // namespace CommandLine
