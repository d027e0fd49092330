// Encodes a wave file the way the program does, for encode_vs_tools.sh:
//   lectavox_encode_bench mp3 IN.wav OUT.mp3 KBPS
//   lectavox_encode_bench wma IN.wav OUT.wma KBPS

#include "audio/LameUnit.h"
#include "platform/wma/WmaEncoder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QByteArray kind(argv[1]);
    const QString in = QString::fromLocal8Bit(argv[2]), out = QString::fromLocal8Bit(argv[3]);
    const int kbps = QByteArray(argv[4]).toInt();
    if (kind == "mp3") {
        const LameUnit::WaveInfo w = LameUnit::ReadWaveInfo(in);
        LameUnit::ConvertWavToMp3(in, out, kbps, w.sampleRate, w.channels);
        return 0;
    }
    const LameUnit::WaveInfo w = LameUnit::ReadWaveInfo(in);
    try {
        wma::EncodeAndWait(in, out, kbps, w.sampleRate, w.channels == 2, {}, {});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
