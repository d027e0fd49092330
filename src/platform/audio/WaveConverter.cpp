#include "platform/audio/WaveConverter.h"

#include "platform/audio/Resampler.h"
#include "platform/audio/WaveFileWriter.h"

#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <vector>

namespace audio {

bool ReadWaveFileInfo(const QString &path, WaveFileInfo *info, QString *error)
{
    SF_INFO sf{};
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &sf);
    if (!f) {
        if (error)
            *error = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    info->sampleRate = sf.samplerate;
    info->channels = sf.channels;
    info->frames = sf.frames;
    switch (sf.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8: info->bitsPerSample = 8; break;
    case SF_FORMAT_PCM_16: info->bitsPerSample = 16; break;
    case SF_FORMAT_PCM_24: info->bitsPerSample = 24; break;
    case SF_FORMAT_PCM_32: info->bitsPerSample = 32; break;
    default: info->bitsPerSample = 0; break;
    }
    sf_close(f);
    return true;
}

bool ConvertPcmWave(const QString &in, const QString &out, int bits, int channels, int rate,
                    const std::function<bool(int)> &progress, QString *error)
{
    SF_INFO sf{};
    SNDFILE *src = sf_open(QFile::encodeName(in).constData(), SFM_READ, &sf);
    if (!src) {
        if (error)
            *error = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    WaveFileWriter writer;
    if (!writer.open(out, channels, rate, bits)) {
        sf_close(src);
        if (error)
            *error = writer.error();
        return false;
    }
    const int inCh = sf.channels;
    std::vector<std::unique_ptr<Resampler>> rs;
    if (sf.samplerate != rate)
        for (int c = 0; c < channels; ++c)
            rs.push_back(std::make_unique<Resampler>(sf.samplerate, rate));
    const sf_count_t block = 8192;
    std::vector<int16_t> buf(static_cast<size_t>(block * inCh));
    std::vector<std::vector<int16_t>> plane(static_cast<size_t>(channels)), converted(static_cast<size_t>(channels));
    std::vector<char> outBytes;
    bool ok = true;
    bool cancelled = false;
    QString why;
    sf_count_t done = 0;
    auto emit = [&](bool flush) {
        size_t n = 0;
        for (int c = 0; c < channels; ++c) {
            if (!rs.empty()) {
                if (flush)
                    rs[c]->flush(converted[c]);
                else
                    rs[c]->process(plane[c].data(), plane[c].size(), converted[c]);
            } else if (!flush) {
                converted[c] = plane[c];
            } else {
                converted[c].clear();
            }
        }
        n = converted[0].size();
        for (int c = 1; c < channels; ++c)
            n = std::min(n, converted[c].size());
        if (n == 0)
            return true;
        const int bytesPer = bits / 8;
        outBytes.resize(n * static_cast<size_t>(channels * bytesPer));
        char *d = outBytes.data();
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) {
                const int16_t s = converted[c][i];
                if (bits == 8) {
                    *d++ = static_cast<char>((s >> 8) + 128);
                } else {
                    *d++ = static_cast<char>(s & 0xFF);
                    *d++ = static_cast<char>((s >> 8) & 0xFF);
                }
            }
        if (!writer.write(outBytes.data(), outBytes.size())) {
            why = writer.error();
            return false;
        }
        return true;
    };
    for (;;) {
        const sf_count_t got = sf_readf_short(src, buf.data(), block);
        if (got <= 0)
            break;
        for (int c = 0; c < channels; ++c) {
            plane[c].resize(static_cast<size_t>(got));
            for (sf_count_t i = 0; i < got; ++i) {
                int v;
                if (inCh == channels)
                    v = buf[static_cast<size_t>(i * inCh + c)];
                else if (channels == 1) { // mix down
                    int sum = 0;
                    for (int k = 0; k < inCh; ++k)
                        sum += buf[static_cast<size_t>(i * inCh + k)];
                    v = sum / inCh;
                } else { // spread mono
                    v = buf[static_cast<size_t>(i * inCh)];
                }
                plane[c][static_cast<size_t>(i)] = static_cast<int16_t>(v);
            }
        }
        if (!emit(false)) {
            ok = false;
            break;
        }
        done += got;
        if (progress && !progress(sf.frames > 0 ? static_cast<int>(std::lround(done * 100.0 / sf.frames)) : 100)) {
            cancelled = true;
            break;
        }
    }
    if (ok && !cancelled && !rs.empty())
        ok = emit(true);
    sf_close(src);
    if (ok && !cancelled && !writer.close()) {
        ok = false;
        why = writer.error();
    }
    if (!ok || cancelled) {
        writer.close();
        QFile::remove(out);
        if (error)
            *error = cancelled ? QString() : why;
        return false;
    }
    return true;
}

} // namespace audio
