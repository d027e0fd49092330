#include "app/Translations.h"

#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace i18n {

std::vector<std::unique_ptr<QTranslator>> Install(const QLocale &locale)
{
    std::vector<std::unique_ptr<QTranslator>> installed;
    const struct {
        QString name, folder;
    } catalogues[] = {{QStringLiteral("lectavox"), UtilsClass::ProgramFolder() + QStringLiteral("translations")},
                      {QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}};
    for (const auto &c : catalogues) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(locale, c.name, QStringLiteral("_"), c.folder) && QCoreApplication::installTranslator(t.get())) {
            UtilsClass::LogMessageW(QStringLiteral("Translation loaded: ") + t->filePath());
            installed.push_back(std::move(t));
        }
    }
    return installed;
}

} // namespace i18n
