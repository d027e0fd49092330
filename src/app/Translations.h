#pragma once
// The user's language: the program's own texts from "translations/lectavox_LANG.qm" in the
// program folder, and the toolkit's (standard buttons and dialogs) from Qt's translations.

#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace i18n {

// Installs the catalogues found for the locale into the application; they stay installed
// while the returned objects live. English needs none.
std::vector<std::unique_ptr<QTranslator>> Install(const QLocale &locale);

} // namespace i18n
