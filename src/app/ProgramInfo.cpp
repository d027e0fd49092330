#include "app/ProgramInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ProgramInfo {

QString Name() { return QStringLiteral("Lectavox"); }

QString Version() { return QStringLiteral(LECTAVOX_VERSION); }

// The command line speaks English, as its options do; it loads no catalogue.
QString HelpText()
{
    return QStringLiteral("Usage: lectavox [OPTION]... [FILE]...\n"
                          "A text-to-speech reader. Without options it opens its window (a second start\n"
                          "brings the running window forward). Each FILE (text or document) opens as an\n"
                          "article, in the running window when there is one.\n"
                          "\n"
                          "Options:\n"
                          "  --speak           read the first FILE aloud once it is open\n"
                          "  -auto             start hidden in the system tray\n"
                          "  /regserver        let the session bus start the program for automation\n"
                          "                    clients (writes its D-Bus service file) and exit\n"
                          "  /unregserver      remove that service file and exit\n"
                          "  -h, --help        show this help and exit\n"
                          "  --version         show the program's name and version and exit\n"
                          "  --list-voices     list the voices: name, engine, language (tab-separated)\n"
                          "  --convert FILE|FOLDER...\n"
                          "                    render text files and documents to audio files named\n"
                          "                    after them\n"
                          "      --recursive       also the documents in subfolders of a FOLDER\n"
                          "      --output DIR      the folder for them (default: the output folder setting,\n"
                          "                        else the music folder)\n"
                          "      --beside-input    each result in the folder of its document\n"
                          "      --voice NAME      the voice (default: the default voice setting)\n"
                          "      --voice-selection select|random|round-robin\n"
                          "                        each file's voice: the one chosen, or one of the\n"
                          "                        favourite voices at random or in turn\n"
                          "      --format FORMAT   wav, mp3, wma, opus, ogg (Vorbis), flac or m4b (an\n"
                          "                        audiobook) (default: the file format setting)\n"
                          "      --quality TEXT    as in the quality lists, e.g. \"64 kbps 22.05 kHz Stereo\"\n"
                          "      --sync KIND       also write the text with the times it is heard, beside\n"
                          "                        each result: srt or vtt (a cue per sentence, vtt with\n"
                          "                        a time for each word) or lrc (a time for each word)\n"
                          "      --overwrite       also replace results that are read-only\n"
                          "      --keep-going      convert the other files after a failure\n"
                          "      --notify          end with a desktop notification: the file written (with\n"
                          "                        \"Open folder\") or the errors\n"
                          "  --print-text FILE print the text of a document\n"
                          "  --split FILE      cut a text file or document into numbered text files\n"
                          "      --size KB         pieces of about that size, each ending after a sentence\n"
                          "      --marker TEXT     or a piece at each of these strings (comma-separated)\n"
                          "      --output DIR      the folder for them (default: the current folder)\n"
                          "      --base NAME       their name before \"_001.txt\" (default: FILE's name)\n"
                          "      --start N         the first number (default 1)\n"
                          "\n"
                          "Exit status: 0 all converted, 1 a file failed, 2 a usage error (an unknown\n"
                          "option, voice, format or quality), 128+N stopped by signal N.\n");
}

QStringList FileArguments(const QStringList &args, bool *speak)
{
    QStringList files;
    if (speak)
        *speak = args.contains(QLatin1String("--speak"));
    for (const QString &a : args) {
        const QString lower = a.toLower();
        if (a.isEmpty() || a.startsWith(u'-') || lower == QLatin1String("/regserver") || lower == QLatin1String("/unregserver"))
            continue;
        files << QFileInfo(a).absoluteFilePath();
    }
    return files;
}

} // namespace ProgramInfo
