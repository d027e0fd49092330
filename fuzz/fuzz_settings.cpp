// The settings file: any bytes are read or refused; what is read writes back to a file
// that reads the same.

#include "FuzzSupport.h"
#include "platform/registry/Registry.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reg::Hive first(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
    if (!first.Parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), nullptr))
        return 0;
    const QByteArray written = first.Serialize();
    reg::Hive second(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
    fuzz::check(second.Parse(written, nullptr), "the written settings do not read");
    fuzz::check(second.Serialize() == written, "the settings read back differ");
    return 0;
}
