#include "audio/Stream64Unit.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int64_t TStream64::GetSize()
{
    const int64_t pos = Seek(0, 1);
    const int64_t size = Seek(0, 2);
    Seek(pos, 0);
    return size;
}

void TStream64::SetSize64(int64_t size)
{
    if (size < INT32_MIN || size > INT32_MAX)
        throw Exception(QStringLiteral("Range check error"));
    SetSize(static_cast<int32_t>(size));
}

int32_t THandleStream64::Read(void *buffer, int32_t count)
{
    if (m_handle < 0 || count <= 0)
        return 0;
    char *p = static_cast<char *>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_handle, p + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : 0;
        }
        if (n == 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t THandleStream64::Write(const void *buffer, int32_t count)
{
    if (m_handle < 0 || count <= 0)
        return 0;
    const char *p = static_cast<const char *>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_handle, p + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done;
        }
        done += static_cast<int32_t>(n);
    }
    return done;
}

int64_t THandleStream64::Seek(int64_t offset, int origin)
{
    int whence = SEEK_SET;
    switch (origin & 0x7F) {
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: whence = SEEK_SET; break;
    }
    const off_t r = ::lseek(m_handle, static_cast<off_t>(offset), whence);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

void THandleStream64::SetSize64(int64_t size)
{
    Seek(size, 0);
    if (::ftruncate(m_handle, static_cast<off_t>(size)) != 0)
        throw EOSError(QString::fromLocal8Bit(std::strerror(errno)), errno);
}

TFileStream64::TFileStream64(const QString &fileName, int mode) : THandleStream64(-1)
{
    const QByteArray path = QFile::encodeName(fileName);
    const QString full = QFileInfo(fileName).absoluteFilePath();
    if (mode == fmCreate) {
        m_handle = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_handle < 0)
            throw EOSError(QStringLiteral("Cannot create file \"%1\". %2").arg(full, QString::fromLocal8Bit(std::strerror(errno))),
                           errno);
        return;
    }
    const int access = (mode & 3) == fmOpenWrite ? O_WRONLY : ((mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY);
    m_handle = ::open(path.constData(), access | O_CLOEXEC);
    if (m_handle < 0)
        throw EOSError(QStringLiteral("Cannot open file \"%1\". %2").arg(full, QString::fromLocal8Bit(std::strerror(errno))),
                       errno);
}

TFileStream64::~TFileStream64()
{
    if (m_handle >= 0)
        ::close(m_handle);
}
