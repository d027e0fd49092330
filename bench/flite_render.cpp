// Renders a text file to a 16-bit mono WAV file with a Flite voice through the engine layer
// the older speech interface speaks with (flite_render.sh).
//   lectavox_flite_render TEXT_FILE OUT_WAV [MODE]

#include "platform/sapi4/FliteEngine.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return 1;
    const QString mode = QString::fromLatin1(argc > 3 ? argv[3] : "Flite slt");
    const sapi4::FliteMode *m = sapi4::FindMode(mode);
    if (!m)
        return 1;
    out.write(QByteArray(44, '\0')); // the header, once the size is known
    qint64 samples = 0;
    const bool ok = sapi4::Speak(mode, QString::fromUtf8(in.readAll()), {}, [&](const int16_t *s, size_t n, const QList<sapi4::FliteWord> &) {
        samples += qint64(n);
        return out.write(reinterpret_cast<const char *>(s), qint64(n) * 2) == qint64(n) * 2;
    });
    auto le = [](quint32 v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b += char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const quint32 data = quint32(samples * 2);
    out.seek(0);
    out.write("RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(quint32(m->sampleRate), 4) +
              le(quint32(m->sampleRate) * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4));
    std::printf("%lld samples at %d Hz\n", static_cast<long long>(samples), m->sampleRate);
    return ok ? 0 : 1;
}
