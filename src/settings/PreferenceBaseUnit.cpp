#include "settings/PreferenceBaseUnit.h"

#include "util/UtilsClass.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr int typeOf(const regBool *) { return rtBool; }
constexpr int typeOf(const regInt *) { return rtInteger; }
constexpr int typeOf(const regString *) { return rtString; }
constexpr int typeOf(const regList *) { return rtList; }
} // namespace

TPreferenceBase::TPreferenceBase()
{
    m_programKeyName = QStringLiteral("Lectavox");
#define LX_PREF(kind, name, def)                                                                                       \
    m_##name = static_cast<LX_##kind##I *>(Register(QStringLiteral(#name), QVariant(def), typeOf(m_##name)));
#define LX_PREF_OWN_SETTER LX_PREF
#include "settings/PreferenceBaseSettings.def"
#undef LX_PREF
#undef LX_PREF_OWN_SETTER
    m_SapiVersion->Normalize = [](int v) {
        UtilsClass::LogMessageW(QStringLiteral("Entered SetSapiVersion: [%1]").arg(v));
        return (v == 0 || v == 1 || v == 2) ? v : 2;
    };
}

void TPreferenceBase::SetSapiVersion(const int &v) { m_SapiVersion->Set(v); }

QString TPreferenceBase::DefaultOutputDirectory()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // A music folder switched off in user-dirs.dirs is the home folder itself: results get a
    // folder of their own there instead.
    if (music.isEmpty() || QDir(music) == QDir::home())
        return QDir::home().filePath(QStringLiteral("Music"));
    return music;
}

QString TPreferenceBase::DefaultScanDirectory()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

QString TPreferenceBase::ResultFolder() const
{
    // The user-dirs file is read once per run.
    const QString standard = DefaultOutputDirectory();
    const QString chosen = OUT_Directory().trimmed();
    const QString folder = chosen.isEmpty() ? standard : chosen;
    if (folder == standard && !QFileInfo(folder).isDir() && QDir().mkpath(folder))
        UtilsClass::LogMessageW(QStringLiteral("Result folder made: ") + folder);
    return folder;
}
