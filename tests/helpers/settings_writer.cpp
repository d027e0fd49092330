// Saves the settings over and over until killed: the test of atomic saving
// kills it at random moments and checks the file each time.

#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    UtilsClass::SetLoggingEnabled(false);
    TPreferences prefs;
    prefs.Load();
    QStringList big;
    for (int i = 0; i < 10000; ++i)
        big << QStringLiteral("hidden toolbar button number %1 with a long name").arg(i);
    prefs.SetHiddenToolbarButtons(big);
    for (long n = 0;; ++n) {
        prefs.SetCurrentArticleIndex(static_cast<int>(n % 1000000));
        prefs.SetDefaultArticleTitle(QStringLiteral("Title %1 \u00e9\u20ac").arg(n));
        prefs.Save();
        if (n == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
