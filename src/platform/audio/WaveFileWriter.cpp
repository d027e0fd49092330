#include "platform/audio/WaveFileWriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace audio {

namespace {
void put16(unsigned char *p, uint16_t v)
{
    p[0] = v & 0xFF;
    p[1] = v >> 8;
}
void put32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (v >> (8 * i)) & 0xFF;
}

bool writeAllAt(int fd, const void *data, size_t bytes, off_t offset)
{
    const char *p = static_cast<const char *>(data);
    while (bytes > 0) {
        const ssize_t n = ::pwrite(fd, p, bytes, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        bytes -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}
} // namespace

WaveFileWriter::~WaveFileWriter() { close(); }

bool WaveFileWriter::open(const QString &path, int channels, int sampleRate, int bitsPerSample)
{
    close();
    m_channels = channels;
    m_rate = sampleRate;
    m_bits = bitsPerSample;
    m_dataBytes = 0;
    m_failed = false;
    m_errno = 0;
    m_error.clear();
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_errno = errno;
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!writeHeader()) {
        setFailed(errno, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool WaveFileWriter::writeHeader()
{
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, static_cast<uint32_t>(36 + m_dataBytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1); // PCM
    put16(h + 22, static_cast<uint16_t>(m_channels));
    put32(h + 24, static_cast<uint32_t>(m_rate));
    const int block = m_channels * m_bits / 8;
    put32(h + 28, static_cast<uint32_t>(m_rate * block));
    put16(h + 32, static_cast<uint16_t>(block));
    put16(h + 34, static_cast<uint16_t>(m_bits));
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, static_cast<uint32_t>(m_dataBytes));
    return writeAllAt(m_fd, h, sizeof h, 0);
}

void WaveFileWriter::setFailed(int err, const QString &message)
{
    m_failed = true;
    m_errno = err;
    m_error = message;
}

bool WaveFileWriter::write(const void *data, size_t bytes)
{
    if (m_fd < 0 || m_failed)
        return false;
    if (m_dataBytes + bytes > m_limit) {
        // Keep whole frames up to the limit, then stop with an error.
        const size_t block = static_cast<size_t>(m_channels * m_bits / 8);
        const size_t room = static_cast<size_t>((m_limit - m_dataBytes) / block * block);
        if (room > 0 && writeAllAt(m_fd, data, room, static_cast<off_t>(44 + m_dataBytes)))
            m_dataBytes += room;
        setFailed(EFBIG, QStringLiteral("The wave file reached its largest possible size"));
        writeHeader();
        return false;
    }
    if (!writeAllAt(m_fd, data, bytes, static_cast<off_t>(44 + m_dataBytes))) {
        const int err = errno;
        // Whatever part of the data landed is not counted: the header keeps
        // describing the data known to be complete.
        ::ftruncate(m_fd, static_cast<off_t>(44 + m_dataBytes));
        setFailed(err, QString::fromLocal8Bit(std::strerror(err)));
        writeHeader();
        return false;
    }
    m_dataBytes += bytes;
    return true;
}

bool WaveFileWriter::close()
{
    if (m_fd < 0)
        return !m_failed;
    bool ok = writeHeader();
    if (::close(m_fd) != 0)
        ok = false;
    m_fd = -1;
    return ok && !m_failed;
}

} // namespace audio
