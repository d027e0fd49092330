#pragma once
// Language identifiers (Windows LCIDs) with their names and three-letter
// codes, and the mapping from language tags ("en-gb", "pt-br") to them.

#include <QString>

namespace LanguageTable {

// The language's name; an id not listed is retried with its primary
// language (id & 0xFF | 0x400); empty when neither is listed.
QString LanguageName(int languageId);
// The three-letter code, looked up the same way ("eng" for 2057).
QString LanguageCode(int languageId);

// The language id of a language tag (BCP 47 style, any case, "-" or "_"):
// the full tag first, then with trailing sub-tags dropped. Languages without
// a Windows id have fixed ids of their own in the user-defined range
// (primary languages 0x200 and up). 0 for an unknown tag.
int LanguageIdFromTag(const QString &tag);

// The language ids of a token's language attribute: hexadecimal ids
// separated by ";" ("409;9"). The first is the engine's language.
QList<int> ParseLanguageAttribute(const QString &attribute);

} // namespace LanguageTable
