#pragma once
// The MP3 encoder library's five entry points, written over libmp3lame,
// which is loaded once at run time. Results: 0 success, 152 the library is
// not loaded, 153 an entry point is missing, else the encoder's error.

#include <cstdint>

namespace lame {

constexpr uint32_t BE_ERR_SUCCESSFUL = 0;
constexpr uint32_t BE_ERR_INVALID_FORMAT = 1;
constexpr uint32_t BE_ERR_INVALID_FORMAT_PARAMETERS = 2;
constexpr uint32_t BE_ERR_NO_MORE_HANDLES = 3;
constexpr uint32_t BE_ERR_INVALID_HANDLE = 4;
constexpr uint32_t BE_ERR_BUFFER_TOO_SMALL = 5;
constexpr uint32_t kNotLoaded = 152;
constexpr uint32_t kMissingEntry = 153;

// The 332-byte configuration record (LAME extended settings, version 1).
#pragma pack(push, 1)
struct BE_CONFIG {
    uint32_t dwConfig = 256;
    uint32_t dwStructVersion = 1;
    uint32_t dwStructSize = 332;
    uint32_t dwSampleRate = 0;
    uint32_t dwReSampleRate = 0;
    int32_t nMode = 3; // 0 stereo, 3 mono
    uint32_t dwBitrate = 0;
    uint32_t dwMaxBitrate = 0;
    int32_t nPreset = 0;
    uint32_t dwMpegVersion = 1;
    uint32_t dwPsyModel = 0;
    uint32_t dwEmphasis = 0;
    int32_t bPrivate = -1;
    int32_t bCRC = 0;
    int32_t bCopyright = 0;
    int32_t bOriginal = 0;
    int32_t bWriteVBRHeader = 0;
    int32_t bEnableVBR = 0;
    int32_t nVBRQuality = 4;
    uint8_t btReserved[256] = {};
};
static_assert(sizeof(BE_CONFIG) == 332, "the configuration record is 332 bytes");

// The 265-byte version record; the first four bytes are read.
struct BE_VERSION {
    uint8_t byDLLMajorVersion = 0;
    uint8_t byDLLMinorVersion = 0;
    uint8_t byMajorVersion = 0;
    uint8_t byMinorVersion = 0;
    uint8_t rest[261] = {};
};
static_assert(sizeof(BE_VERSION) == 265, "the version record is 265 bytes");
#pragma pack(pop)

using HBE_STREAM = uint32_t;

// Loads the library (once); false when it is not installed.
bool Load();
bool IsLoaded();
// For tests: behave as if the library were missing.
void SetUnavailableForTest(bool unavailable);

uint32_t beInitStream(const BE_CONFIG *config, uint32_t *samples, uint32_t *bufferSize, HBE_STREAM *stream);
uint32_t beEncodeChunk(HBE_STREAM stream, uint32_t samples, const int16_t *pcm, uint8_t *out, uint32_t *produced);
uint32_t beDeinitStream(HBE_STREAM stream, uint8_t *out, uint32_t *produced);
uint32_t beCloseStream(HBE_STREAM stream);
void beVersion(BE_VERSION *version);

} // namespace lame
