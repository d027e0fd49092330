// The pronunciation tables: any bytes load (bad lines are skipped); the records loaded save
// to a file that loads the same records.

#include "FuzzSupport.h"
#include "text/TLookupTableUnitWide.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = UtilsClass::GetDataFolder() + QStringLiteral("fuzz.chl");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TLookupTable first;
    first.LoadFromFile(path);
    first.SaveToFile();
    TLookupTable second;
    second.LoadFromFile(path);
    fuzz::check(second.Count() == first.Count(), "records were lost");
    for (int i = 0; i < first.Count(); ++i) {
        const TLookupRecord &a = first.Item(i), &b = second.Item(i);
        fuzz::check(a.Key == b.Key && a.Pronunciation == b.Pronunciation && a.MatchCase == b.MatchCase && a.Id == b.Id,
                    "a record changed");
    }
    return 0;
}
