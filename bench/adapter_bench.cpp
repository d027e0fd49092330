// Measures the SAPI 5 adapter on long work:
//   lectavox_adapter_bench render TEXT_FILE OUT_WAV   peak memory of a stream run to WAV
//                                                     (8 kHz, 8 bit, mono)
//   lectavox_adapter_bench audiostart MEGABYTES       time from Play to the first audio
//                                                     heard, for a text of that size
// Run through bench/adapter_bench.sh, which provides a sound server.

#include "settings/PreferenceUnit.h"
#include "speech/Sapi5Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"
#include "util/UtilsClass.h"
#include "platform/os/OsServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {
long peakRssKiB()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s render TEXT OUT.wav | audiostart MEGABYTES\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("c"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("d"))));
    os::setProgramFolder(home.path());
    UtilsClass::SetLoggingEnabled(false);
    TPreferences prefs;
    prefs.Load();
    TTTSFilter filter;
    TSapi5 adapter;
    adapter.Filter = &filter;
    TEngineList engines;
    TVoiceList voices;
    adapter.LoadVoices(voices, engines);
    TVoiceEntry *voice = voices.FindVoice(QStringLiteral("English (America)"));
    QEventLoop loop;
    adapter.OnTTSFinished = [&](TSpeechAPI *) { loop.quit(); };

    const QByteArray mode(argv[1]);
    if (mode == "render" && argc >= 4) {
        prefs.SetOUT_FileFormat(0);
        prefs.SetAudioQuality(QStringLiteral("8.00 kHz   8 Bit   Mono"));
        QElapsedTimer t;
        t.start();
        adapter.PlayToFileInit(voice, QString::fromLocal8Bit(argv[3]));
        adapter.PlayStreamToFile(voice, QString::fromLocal8Bit(argv[2]), 0);
        loop.exec();
        adapter.SetActive(false);
        std::printf("render %s: %.1f s, peak RSS %.1f MB, error code %d\n", argv[2], t.elapsed() / 1000.0,
                    peakRssKiB() / 1024.0, adapter.ErrorCode);
        return adapter.ErrorCode == 0 ? 0 : 1;
    }
    if (mode == "audiostart") {
        const qsizetype chars = QByteArray(argv[2]).toLongLong() * 1024 * 1024;
        QString text;
        text.reserve(chars + 100);
        while (text.size() < chars)
            text += QStringLiteral("The reader speaks this long article aloud, sentence after sentence. ");
        QElapsedTimer t;
        qint64 heard = -1, event = -1;
        adapter.OnAudioStart = [&](TSpeechAPI *) { event = t.elapsed(); };
        // The sound output's position tells when audio reaches the listener.
        QTimer probe;
        probe.setInterval(2);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (heard < 0 && adapter.OutputPosition() > 0)
                heard = t.elapsed();
            if (heard >= 0 && event >= 0)
                loop.quit();
        });
        t.start();
        adapter.Play(text, voice);
        const qint64 afterPlay = t.elapsed();
        probe.start();
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        std::printf("audiostart %s M-character text: Play returned after %lld ms, first audio heard after %lld ms, "
                    "audio-start event after %lld ms\n",
                    argv[2], static_cast<long long>(afterPlay), static_cast<long long>(heard),
                    static_cast<long long>(event));
        adapter.AudioReset();
        return 0;
    }
    return 2;
}
