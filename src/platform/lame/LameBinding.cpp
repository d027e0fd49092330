#include "platform/lame/LameBinding.h"

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace lame {

namespace {

// The few libmp3lame functions the entry points use, resolved at run time.
struct Api {
    void *lib = nullptr;
    void *(*init)() = nullptr;
    int (*set_in_samplerate)(void *, int) = nullptr;
    int (*set_out_samplerate)(void *, int) = nullptr;
    int (*set_num_channels)(void *, int) = nullptr;
    int (*set_mode)(void *, int) = nullptr;
    int (*set_brate)(void *, int) = nullptr;
    int (*set_VBR)(void *, int) = nullptr;
    int (*set_quality)(void *, int) = nullptr;
    int (*set_bWriteVbrTag)(void *, int) = nullptr;
    int (*init_params)(void *) = nullptr;
    int (*encode_buffer)(void *, const short *, const short *, int, unsigned char *, int) = nullptr;
    int (*encode_buffer_interleaved)(void *, short *, int, unsigned char *, int) = nullptr;
    int (*encode_flush)(void *, unsigned char *, int) = nullptr;
    int (*close)(void *) = nullptr;
    const char *(*get_lame_version)() = nullptr;
    bool complete = false;
};

std::mutex g_mutex;
Api g_api;
bool g_tried = false;
bool g_unavailable = false;

struct Stream {
    void *gf = nullptr;
    int channels = 1;
    uint32_t bufferSize = 0;
};
std::map<HBE_STREAM, Stream> g_streams;
HBE_STREAM g_next = 1;

template <typename F> void sym(void *lib, const char *name, F &f) { f = reinterpret_cast<F>(::dlsym(lib, name)); }

const Api *api()
{
    if (g_unavailable || !g_api.lib)
        return nullptr;
    return &g_api;
}

} // namespace

bool Load()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_tried)
        return g_api.lib != nullptr;
    g_tried = true;
    void *lib = ::dlopen("libmp3lame.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return false;
    Api a;
    a.lib = lib;
    sym(lib, "lame_init", a.init);
    sym(lib, "lame_set_in_samplerate", a.set_in_samplerate);
    sym(lib, "lame_set_out_samplerate", a.set_out_samplerate);
    sym(lib, "lame_set_num_channels", a.set_num_channels);
    sym(lib, "lame_set_mode", a.set_mode);
    sym(lib, "lame_set_brate", a.set_brate);
    sym(lib, "lame_set_VBR", a.set_VBR);
    sym(lib, "lame_set_quality", a.set_quality);
    sym(lib, "lame_set_bWriteVbrTag", a.set_bWriteVbrTag);
    sym(lib, "lame_init_params", a.init_params);
    sym(lib, "lame_encode_buffer", a.encode_buffer);
    sym(lib, "lame_encode_buffer_interleaved", a.encode_buffer_interleaved);
    sym(lib, "lame_encode_flush", a.encode_flush);
    sym(lib, "lame_close", a.close);
    sym(lib, "get_lame_version", a.get_lame_version);
    a.complete = a.init && a.set_in_samplerate && a.set_out_samplerate && a.set_num_channels && a.set_mode &&
                 a.set_brate && a.set_VBR && a.set_quality && a.init_params && a.encode_buffer &&
                 a.encode_buffer_interleaved && a.encode_flush && a.close;
    g_api = a;
    return true;
}

bool IsLoaded()
{
    Load();
    std::lock_guard<std::mutex> lock(g_mutex);
    return api() != nullptr;
}

void SetUnavailableForTest(bool unavailable)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_unavailable = unavailable;
}

uint32_t beInitStream(const BE_CONFIG *config, uint32_t *samples, uint32_t *bufferSize, HBE_STREAM *stream)
{
    Load();
    std::lock_guard<std::mutex> lock(g_mutex);
    const Api *a = api();
    if (!a)
        return kNotLoaded;
    if (!a->complete)
        return kMissingEntry;
    if (!config || config->dwConfig != 256 || config->dwStructSize != 332)
        return BE_ERR_INVALID_FORMAT;
    void *gf = a->init();
    if (!gf)
        return BE_ERR_NO_MORE_HANDLES;
    const int channels = config->nMode == 3 ? 1 : 2;
    a->set_in_samplerate(gf, static_cast<int>(config->dwSampleRate));
    // Keep the asked rate: the library would resample low bit rates on its own.
    a->set_out_samplerate(gf, static_cast<int>(config->dwReSampleRate ? config->dwReSampleRate : config->dwSampleRate));
    a->set_num_channels(gf, channels);
    a->set_mode(gf, channels == 1 ? 3 /* MONO */ : 0 /* STEREO */);
    a->set_brate(gf, static_cast<int>(config->dwBitrate));
    a->set_VBR(gf, 0);
    a->set_quality(gf, 5);
    if (a->set_bWriteVbrTag)
        a->set_bWriteVbrTag(gf, config->bWriteVBRHeader ? 1 : 0);
    if (a->init_params(gf) < 0) {
        a->close(gf);
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    }
    Stream s;
    s.gf = gf;
    s.channels = channels;
    const uint32_t perChunk = 1152u * 8u * static_cast<uint32_t>(channels);
    s.bufferSize = perChunk * 5 / 4 + 7200;
    const HBE_STREAM h = g_next++;
    g_streams[h] = s;
    *samples = perChunk;
    *bufferSize = s.bufferSize;
    *stream = h;
    return BE_ERR_SUCCESSFUL;
}

// The table of streams is guarded; each stream is used by one thread at a time, so the
// encoding itself runs outside the lock and several streams encode at once.
namespace {
bool findStream(HBE_STREAM stream, const Api *&a, Stream &s)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    a = api();
    if (!a)
        return false;
    auto it = g_streams.find(stream);
    if (it == g_streams.end()) {
        a = nullptr;
        return true;
    }
    s = it->second;
    return true;
}
} // namespace

uint32_t beEncodeChunk(HBE_STREAM stream, uint32_t samples, const int16_t *pcm, uint8_t *out, uint32_t *produced)
{
    const Api *a = nullptr;
    Stream s;
    if (!findStream(stream, a, s))
        return kNotLoaded;
    if (!a)
        return BE_ERR_INVALID_HANDLE;
    int n;
    if (s.channels == 1)
        n = a->encode_buffer(s.gf, pcm, pcm, static_cast<int>(samples), out, static_cast<int>(s.bufferSize));
    else
        n = a->encode_buffer_interleaved(s.gf, const_cast<short *>(pcm), static_cast<int>(samples / 2), out,
                                         static_cast<int>(s.bufferSize));
    if (n < 0)
        return n == -1 ? BE_ERR_BUFFER_TOO_SMALL : BE_ERR_INVALID_FORMAT_PARAMETERS;
    *produced = static_cast<uint32_t>(n);
    return BE_ERR_SUCCESSFUL;
}

uint32_t beDeinitStream(HBE_STREAM stream, uint8_t *out, uint32_t *produced)
{
    const Api *a = nullptr;
    Stream s;
    if (!findStream(stream, a, s))
        return kNotLoaded;
    if (!a)
        return BE_ERR_INVALID_HANDLE;
    const int n = a->encode_flush(s.gf, out, static_cast<int>(s.bufferSize));
    if (n < 0)
        return BE_ERR_BUFFER_TOO_SMALL;
    *produced = static_cast<uint32_t>(n);
    return BE_ERR_SUCCESSFUL;
}

uint32_t beCloseStream(HBE_STREAM stream)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const Api *a = api();
    if (!a)
        return kNotLoaded;
    auto it = g_streams.find(stream);
    if (it == g_streams.end())
        return BE_ERR_INVALID_HANDLE;
    a->close(it->second.gf);
    g_streams.erase(it);
    return BE_ERR_SUCCESSFUL;
}

void beVersion(BE_VERSION *version)
{
    Load();
    std::lock_guard<std::mutex> lock(g_mutex);
    const Api *a = api();
    if (!a || !a->get_lame_version || !version)
        return;
    // The binding is version 1.32; the engine's from the library ("3.100").
    version->byDLLMajorVersion = 1;
    version->byDLLMinorVersion = 32;
    const char *v = a->get_lame_version();
    int major = 0, minor = 0;
    if (v && std::sscanf(v, "%d.%d", &major, &minor) >= 1) {
        version->byMajorVersion = static_cast<uint8_t>(major);
        version->byMinorVersion = static_cast<uint8_t>(minor);
    }
}

} // namespace lame
