#include "settings/PreferenceBaseUnit.h"

#include "util/UtilsClass.h"

#include <QDir>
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
}

void TPreferenceBase::SetSapiVersion(const int &v)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered SetSapiVersion: [%1]").arg(v));
    m_SapiVersion->Value = (v == 0 || v == 1 || v == 2) ? v : 2;
}

QString TPreferenceBase::DefaultOutputDirectory()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}
