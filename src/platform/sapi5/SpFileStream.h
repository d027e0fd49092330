#pragma once
// A wave file as the output of a voice, in any of the runtime's PCM formats.

#include "platform/audio/StreamEncoder.h"
#include "platform/sapi5/SpAudioFormat.h"

#include <QString>

#include <memory>

namespace sapi5 {

class AudioSink;
class OutputSink;

// Open modes.
enum { SSFMOpenForRead = 0, SSFMCreate = 2, SSFMCreateForWrite = 3 };

class SpFileStream {
public:
    SpFileStream();
    ~SpFileStream();
    SpFileStream(const SpFileStream &) = delete;
    SpFileStream &operator=(const SpFileStream &) = delete;

    // The format number; set before Open. -1 or 1: the engine's format.
    void SetFormatType(int type);
    int FormatType() const { return m_type; }
    // The rate of the 16-bit mono audio the engine writes; set before Open. The engine's own
    // format (-1 or 1) is mono 16-bit at this rate.
    void SetEngineRate(int rate) { m_engineRate = rate; }
    WaveFormat Format() const;

    // Creates the file for writing; raises EOleSysError on failure.
    void Open(const QString &fileName, int mode = SSFMCreateForWrite, bool doEvents = false);
    // Creates a compressed file written by an encoder as the audio comes (no wave file, no
    // wave-size limit); positions still count bytes of this stream's wave format.
    void OpenEncoded(const QString &fileName, const audio::EncodeTarget &target);
    bool Encoded() const;
    // Completes the file; raises EOleSysError when the data could not all be written.
    void Close();
    // Bytes of audio data written so far; raises EOleSysError once writing failed.
    qint64 Seek(qint64 offset = 0, int origin = 1);
    // Bytes of audio data written, also after a failure.
    qint64 BytesWritten() const;

    std::shared_ptr<AudioSink> Sink() const;
    // For tests: a smaller size limit of the data.
    void SetDataLimitForTest(quint64 bytes);

private:
    int m_type = -1;
    int m_engineRate = kEngineRate;
    std::shared_ptr<OutputSink> m_sink;
};

} // namespace sapi5
