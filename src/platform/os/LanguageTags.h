#pragma once
// Language tags ("en-gb", "pt-br", "cmn-latn-pinyin") to Windows language
// ids, shared by the speech layers that read tags from their engines.

#include <QString>

namespace os {
// The full tag first, then with trailing sub-tags dropped; 0 when unknown.
// Languages without a Windows id have fixed ids in the user-defined range
// (primary languages 0x200 and up, sub-language 1).
int languageIdFromTag(const QString &tag);
} // namespace os
