#include "platform/audio/Chapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace audio {

namespace {

struct Contexts {
    AVFormatContext *in = nullptr, *out = nullptr;
    ~Contexts()
    {
        if (in)
            avformat_close_input(&in);
        if (out) {
            if (out->pb)
                avio_closep(&out->pb);
            avformat_free_context(out); // frees the chapters too
        }
    }
};

bool failed(QString *error, const QString &what)
{
    *error = what;
    return false;
}

} // namespace

bool WriteChapters(const QString &path, const QList<Chapter> &chapters, QString *error)
{
    const QByteArray source = QFile::encodeName(path);
    const QString workPath = QFileInfo(path).dir().filePath(u'.' + QFileInfo(path).fileName() + QStringLiteral(".chapters"));
    const QByteArray work = QFile::encodeName(workPath);
    Contexts c;
    if (avformat_open_input(&c.in, source.constData(), nullptr, nullptr) < 0 || avformat_find_stream_info(c.in, nullptr) < 0)
        return failed(error, QStringLiteral("Cannot read %1").arg(path));
    if (avformat_alloc_output_context2(&c.out, nullptr, "ipod", work.constData()) < 0 || !c.out)
        return failed(error, QStringLiteral("Cannot make an audiobook file"));
    for (unsigned i = 0; i < c.in->nb_streams; ++i) {
        AVStream *s = avformat_new_stream(c.out, nullptr);
        if (!s || avcodec_parameters_copy(s->codecpar, c.in->streams[i]->codecpar) < 0)
            return failed(error, QStringLiteral("Cannot make an audiobook file"));
        s->codecpar->codec_tag = 0;
        s->time_base = c.in->streams[i]->time_base;
    }
    av_dict_copy(&c.out->metadata, c.in->metadata, 0);
    const int64_t end = c.in->duration > 0 ? c.in->duration : 0; // AV_TIME_BASE units
    c.out->chapters = static_cast<AVChapter **>(av_calloc(static_cast<size_t>(chapters.size()), sizeof(AVChapter *)));
    if (!c.out->chapters)
        return failed(error, QStringLiteral("Out of memory"));
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        auto *ch = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
        if (!ch)
            return failed(error, QStringLiteral("Out of memory"));
        c.out->chapters[c.out->nb_chapters++] = ch;
        ch->id = i + 1;
        ch->time_base = AVRational{1, 1000};
        ch->start = std::llround(chapters[i].seconds * 1000.0);
        ch->end = i + 1 < chapters.size() ? std::llround(chapters[i + 1].seconds * 1000.0) : std::max<int64_t>(ch->start, end / 1000);
        av_dict_set(&ch->metadata, "title", chapters[i].title.toUtf8().constData(), 0);
    }
    if (avio_open(&c.out->pb, work.constData(), AVIO_FLAG_WRITE) < 0)
        return failed(error, QStringLiteral("Cannot create %1").arg(workPath));
    AVDictionary *header = nullptr;
    av_dict_set(&header, "brand", "M4B ", 0); // still an audiobook
    bool ok = avformat_write_header(c.out, &header) >= 0;
    av_dict_free(&header);
    AVPacket *packet = av_packet_alloc();
    while (ok && packet && av_read_frame(c.in, packet) >= 0) {
        const AVStream *from = c.in->streams[packet->stream_index];
        av_packet_rescale_ts(packet, from->time_base, c.out->streams[packet->stream_index]->time_base);
        packet->pos = -1;
        ok = av_interleaved_write_frame(c.out, packet) >= 0;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    ok = ok && av_write_trailer(c.out) >= 0 && c.out->pb->error >= 0 && avio_closep(&c.out->pb) >= 0;
    if (!ok) {
        QFile::remove(workPath);
        return failed(error, QStringLiteral("The chapters could not be written to %1").arg(path));
    }
    if (::rename(work.constData(), source.constData()) != 0) {
        QFile::remove(workPath);
        return failed(error, QStringLiteral("Cannot replace %1").arg(path));
    }
    return true;
}

} // namespace audio
