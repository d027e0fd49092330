#include "app/CommandLine.h"
#include "app/ProgramInfo.h"
#include "app/ReaderUnit.h"
#include "app/AutomationClient.h"
#include "app/Translations.h"
#include "gui/Announcer.h"
#include "gui/FocusKeeper.h"
#include "integration/ServiceFile.h"
#include "platform/desktop/SingleInstance.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Exceptions never cross the event dispatch: they are logged where they land.
class LectavoxApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *e) override
    {
        try {
            return QApplication::notify(receiver, e);
        } catch (const std::exception &ex) {
            UtilsClass::LogMessageW(QStringLiteral("Entered Default Exception Handler: ") + QString::fromUtf8(ex.what()));
        } catch (...) {
            UtilsClass::LogMessage("Entered Default Exception Handler: unknown exception");
        }
        return false;
    }
};

// SIGTERM and SIGHUP (logout) reach the event loop through a socket pair.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &c, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (CommandLine::Wants(args)) {
        // Terminal work needs no display.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(ProgramInfo::Name());
        QCoreApplication::setApplicationVersion(ProgramInfo::Version());
        return CommandLine::Run(args);
    }
    if (!args.isEmpty() && (args.first().toLower() == QLatin1String("/regserver") || args.first().toLower() == QLatin1String("/unregserver"))) {
        // The bus starts the program for a client once its service file names it.
        QCoreApplication app(argc, argv);
        const QString error = args.first().toLower() == QLatin1String("/regserver")
                                  ? servicefile::Register(QCoreApplication::applicationFilePath())
                                  : servicefile::Unregister();
        if (!error.isEmpty())
            std::fprintf(stderr, "lectavox: %s: %s\n", qPrintable(servicefile::Path()), qPrintable(error));
        return error.isEmpty() ? 0 : 1;
    }
    for (const QString &a : args) {
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(ProgramInfo::HelpText().toUtf8().constData(), stdout);
            return 0;
        }
        if (a == QLatin1String("--version")) {
            std::printf("%s %s\n", qPrintable(ProgramInfo::Name()), qPrintable(ProgramInfo::Version()));
            return 0;
        }
        if (a.startsWith(QLatin1String("--")) && a != QLatin1String("--speak")) {
            std::fprintf(stderr, "lectavox: unknown option '%s'\nTry 'lectavox --help' for more information.\n",
                         a.toLocal8Bit().constData());
            return 2;
        }
    }

    LectavoxApplication app(argc, argv);
    QCoreApplication::setApplicationName(ProgramInfo::Name());
    QCoreApplication::setApplicationVersion(ProgramInfo::Version());
    QApplication::setApplicationDisplayName(QStringLiteral("Lectavox"));
    QApplication::setQuitOnLastWindowClosed(false);
    Announcer::FollowComboBoxes(&app);
    FocusKeeper::Install(&app);

    // A second start brings the running window forward and ends; the files it was given go to
    // the running program over its automation interface.
    desktop::SingleInstance instance;
    if (!instance.Claim()) {
        bool speak = false;
        const QStringList files = ProgramInfo::FileArguments(args, &speak);
        if (files.isEmpty()) {
            std::fputs("lectavox: already running; its window was asked to come forward\n", stderr);
            return 0;
        }
        const QString error = automation::HandFilesToRunningProgram(files, speak);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "lectavox: the running program did not take the files: %s\n", qPrintable(error));
            return 1;
        }
        std::fprintf(stderr, "lectavox: already running; its window was asked to come forward and open %lld file(s)\n",
                     static_cast<long long>(files.size()));
        return 0;
    }

    UtilsClass::RotateLogs();
    UtilsClass::LogWindowsVersion();
    // The window speaks the user's language where a translation exists.
    const auto translations = i18n::Install(QLocale::system());
    UtilsClass::LogMessage("Application.CreateForm (1 of 2) TForm1");
    TForm1 form(args);
    // The shutdown sequence also runs when the session ends or the process is asked to
    // terminate, without the close prompt; also while the window is still being made (a
    // start-up message waiting for an answer), once it is.
    bool created = false, terminateWhenCreated = false;
    std::unique_ptr<QSocketNotifier> signals;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) == 0) {
        signals = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
        QObject::connect(signals.get(), &QSocketNotifier::activated, &form, [&] {
            char c;
            [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &c, 1);
            UtilsClass::LogMessage("Termination requested");
            if (created) {
                form.SessionEnding = true;
                form.ExitLectavoxClick();
                return;
            }
            terminateWhenCreated = true;
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }
    if (!form.FormCreate())
        return 0;
    created = true;
    if (terminateWhenCreated) {
        form.SessionEnding = true;
        form.ExitLectavoxClick();
        return 0;
    }
    QObject::connect(&instance, &desktop::SingleInstance::restoreRequested, &form, [&form] {
        UtilsClass::LogMessage("Restore requested by a second start");
        if (form.State != stShutdown)
            form.AppRestore();
    });
    if (!form.AutoStart)
        form.show();
    return app.exec();
}
