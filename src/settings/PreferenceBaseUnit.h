#pragma once
// The program's settings object, first half: the older settings.

#include "settings/TBaseRegistryClassUnit.h"

#include <QCoreApplication>

class TPreferenceBase : public TBaseRegistryClass {
    Q_DECLARE_TR_FUNCTIONS(TPreferenceBase)
public:
    TPreferenceBase();
    QString GetVersion() const override { return QStringLiteral("1.702"); }

    // Items are the one place each value lives; kept for callers that
    // finish a change set with it.
    void StoreCachedValues() {}

    // Typed getters and setters, one per setting, named after it.
#define LX_BoolT bool
#define LX_IntT int
#define LX_StrT QString
#define LX_ListT QStringList
#define LX_PREF(kind, name, def)                                                                                       \
    LX_##kind##T name() const { return getter(m_##name); }                                                          \
    void Set##name(const LX_##kind##T &v) { setter(m_##name, v); }
#define LX_PREF_OWN_SETTER(kind, name, def)                                                                            \
    LX_##kind##T name() const { return getter(m_##name); }                                                          \
    void Set##name(const LX_##kind##T &v);
#include "settings/PreferenceBaseSettings.def"
#undef LX_PREF
#undef LX_PREF_OWN_SETTER

    // Where results go unless the user chose a folder: the user's music folder (XDG_MUSIC_DIR,
    // else ~/Music). Not made here: only a run that writes to it makes it.
    static QString DefaultOutputDirectory();
    // The folder the unattended scan reads by default: the user's documents folder where it
    // exists, else the home folder.
    static QString DefaultScanDirectory();
    // The folder a run writes its results to: "OUT_Directory", or the default where that is
    // empty; the default folder is made when missing (a folder the user chose is not).
    QString ResultFolder() const;

protected:
    static bool getter(const regBool *i) { return i->Value; }
    static int getter(const regInt *i) { return i->Value; }
    static QString getter(const regString *i) { return i->Value; }
    static QStringList getter(const regList *i) { return i->List; }
    static void setter(regBool *i, bool v) { i->Value = v; }
    static void setter(regInt *i, int v) { i->Value = v; }
    static void setter(regString *i, const QString &v) { i->Value = v; }
    static void setter(regList *i, const QStringList &v) { i->List = v; }

private:
#define LX_BoolI regBool
#define LX_IntI regInt
#define LX_StrI regString
#define LX_ListI regList
#define LX_PREF(kind, name, def) LX_##kind##I *m_##name = nullptr;
#define LX_PREF_OWN_SETTER LX_PREF
#include "settings/PreferenceBaseSettings.def"
#undef LX_PREF
#undef LX_PREF_OWN_SETTER
};
