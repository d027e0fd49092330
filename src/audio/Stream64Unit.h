#pragma once
// Streams with 64-bit sizes and positions over file descriptors, for wave
// files beyond 2 and 4 GiB.

#include "platform/os/Exception.h"

#include <QString>

#include <cstdint>

class TStream64 {
public:
    virtual ~TStream64() = default;
    // The size, leaving the position where it was.
    virtual int64_t GetSize();
    virtual void SetSize(int32_t size) { (void)size; }
    // Raises "Range check error" for sizes beyond 32 bits in the base class.
    virtual void SetSize64(int64_t size);
    virtual int32_t Read(void *buffer, int32_t count) = 0;
    virtual int32_t Write(const void *buffer, int32_t count) = 0;
    // origin: 0 from the beginning, 1 from the current position, 2 from the end.
    virtual int64_t Seek(int64_t offset, int origin) = 0;
};

class THandleStream64 : public TStream64 {
public:
    explicit THandleStream64(int handle) : m_handle(handle) {}
    int Handle() const { return m_handle; }
    // One read or write of count bytes (short counts and interruptions are
    // continued); 0 on failure.
    int32_t Read(void *buffer, int32_t count) override;
    int32_t Write(const void *buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetSize(int32_t size) override { SetSize64(size); }
    void SetSize64(int64_t size) override;

protected:
    int m_handle = -1;
};

class TFileStream64 : public THandleStream64 {
public:
    static constexpr int fmCreate = 0xFFFF;
    static constexpr int fmOpenRead = 0;
    static constexpr int fmOpenWrite = 1;
    static constexpr int fmOpenReadWrite = 2;

    // Raises "Cannot create file …" / "Cannot open file …" with the reason.
    TFileStream64(const QString &fileName, int mode);
    ~TFileStream64() override;
    TFileStream64(const TFileStream64 &) = delete;
    TFileStream64 &operator=(const TFileStream64 &) = delete;
};
