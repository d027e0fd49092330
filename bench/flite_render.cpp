// Renders a text file to a WAV file with a Flite voice through the speech adapter of the older
// speech interface, as a file run of the program does: filter, engine component, wave file
// (flite_render.sh). Files are written as fast as the engine goes (the fastest rendering
// speed of the settings, 150x, is above what the voice reaches).
//   lectavox_flite_render TEXT_FILE OUT_WAV [MODE]

#include "settings/PreferenceUnit.h"
#include "speech/Sapi4Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(in.readAll());
    TPreferences prefs;
    prefs.Load();
    prefs.SetTTS_WaveConvRate(150 * 256);
    TTTSFilter filter;
    TSapi4 adapter;
    adapter.Filter = &filter;
    TEngineList engines;
    TVoiceList voices;
    adapter.LoadVoices(voices, engines);
    TVoiceEntry *voice = voices.FindVoiceByTokenId(QString::fromLatin1(argc > 3 ? argv[3] : "Flite slt"));
    if (!voice)
        return 1;
    QEventLoop loop;
    adapter.OnTTSFinished = [&](TSpeechAPI *) { loop.quit(); };
    adapter.PlayToFileInit(voice, QString::fromLocal8Bit(argv[2]));
    adapter.PlayToFile(voice, text);
    loop.exec();
    adapter.SetActive(false);
    std::printf("error code %d\n", adapter.ErrorCode);
    return adapter.ErrorCode == 0 ? 0 : 1;
}
