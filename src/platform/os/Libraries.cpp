#include "platform/os/Libraries.h"

#include "platform/lame/LameBinding.h"

#include <QtGlobal>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <espeak-ng/speak_lib.h>
#include <flite/flite_version.h>
#include <pcre2.h>
#include <pulse/version.h>
#include <sndfile.h>
#include <soxr.h>
#include <taglib/taglib.h>
#include <zip.h>
extern "C" {
#include <libavutil/avutil.h>
}

namespace os {

QList<LibraryInfo> UsedLibraries()
{
    char pcre2[32] = {};
    pcre2_config(PCRE2_CONFIG_VERSION, pcre2);
    QString soxr = QString::fromLatin1(soxr_version());
    soxr.remove(QLatin1String("libsoxr-"));
    lame::BE_VERSION lameVersion;
    lame::beVersion(&lameVersion);
    const QString lame = lameVersion.byMajorVersion || lameVersion.byMinorVersion
                             ? QStringLiteral("%1.%2").arg(lameVersion.byMajorVersion).arg(lameVersion.byMinorVersion)
                             : QString();
    return {
        {QStringLiteral("Qt"), QStringLiteral("windows, text, settings, D-Bus"), QString::fromLatin1(qVersion()),
         QStringLiteral("LGPL 3")},
        {QStringLiteral("eSpeak NG"), QStringLiteral("speech engine of many languages"),
         QString::fromLatin1(espeak_Info(nullptr)), QStringLiteral("GPL 3 or later")},
        {QStringLiteral("Flite"), QStringLiteral("speech engine of five US English voices"), QStringLiteral(FLITE_PROJECT_VERSION),
         QStringLiteral("BSD-style (Carnegie Mellon University)")},
        {QStringLiteral("LAME"), QStringLiteral("MP3 encoder"), lame, QStringLiteral("LGPL 2 or later")},
        {QStringLiteral("FFmpeg"), QStringLiteral("WMA encoder, audio files"), QString::fromLatin1(av_version_info()),
         QStringLiteral("LGPL 2.1 or later (GPL 2 or later as built by Debian)")},
        {QStringLiteral("SoX Resampler"), QStringLiteral("sample-rate conversion"), soxr, QStringLiteral("LGPL 2.1 or later")},
        {QStringLiteral("libsndfile"), QStringLiteral("wave files"), QString::fromLatin1(sf_version_string()).remove(QLatin1String("libsndfile-")),
         QStringLiteral("LGPL 2.1 or later")},
        {QStringLiteral("TagLib"), QStringLiteral("MP3 tags"),
         QStringLiteral("%1.%2.%3").arg(TAGLIB_MAJOR_VERSION).arg(TAGLIB_MINOR_VERSION).arg(TAGLIB_PATCH_VERSION),
         QStringLiteral("LGPL 2.1 or MPL 1.1")},
        {QStringLiteral("PCRE2"), QStringLiteral("regular expressions"), QString::fromLatin1(pcre2).section(u' ', 0, 0),
         QStringLiteral("BSD 3-clause with the PCRE2 exception")},
        {QStringLiteral("PulseAudio"), QStringLiteral("sound output"), QString::fromLatin1(pa_get_library_version()),
         QStringLiteral("LGPL 2.1 or later")},
        {QStringLiteral("libzip"), QStringLiteral("Word, OpenDocument and EPUB documents"), QString::fromLatin1(zip_libzip_version()),
         QStringLiteral("BSD 3-clause")},
    };
}

} // namespace os
