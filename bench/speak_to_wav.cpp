// Renders a UTF-8 text file into a wave file through the speech runtime, the
// way the program renders articles: used by render_vs_espeak.sh.
//   lectavox_speak_to_wav TEXT_FILE OUT_WAV [ENGINE_VOICE_ID]

#include "platform/sapi5/SpFileStream.h"
#include "platform/sapi5/SpObjectTokenCategory.h"
#include "platform/sapi5/SpVoice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TEXT_FILE OUT_WAV [ENGINE_VOICE_ID]\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(in.readAll());
    sapi5::SpVoice voice;
    voice.SetVoice(sapi5::VoiceTokenByIdentifier(QString::fromLatin1(argc > 3 ? argv[3] : "gmw/en-US")));
    sapi5::SpFileStream file;
    file.SetFormatType(22);
    file.Open(QString::fromLocal8Bit(argv[2]));
    voice.SetAudioOutputStream(&file);
    QEventLoop loop;
    voice.OnEndStream = [&loop](quint32, qint64) { loop.quit(); };
    voice.Speak(text, sapi5::SVSFlagsAsync | sapi5::SVSFIsNotXML);
    loop.exec();
    file.Close();
    return 0;
}
