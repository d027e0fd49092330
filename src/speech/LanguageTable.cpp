#include "speech/LanguageTable.h"

#include "platform/os/LanguageTags.h"

#include <QHash>
#include <QList>

namespace LanguageTable {

namespace {

struct NamedLanguage {
    int id;
    const char *name;
    const char *code; // null: none of its own
};

// The program's language table.
const NamedLanguage kLanguages[] = {
    {1025, "Arabic", "ara"},     {1026, "Bulgarian", "bul"},  {1027, "Catalan", "cat"},
    {1028, "Chinese", "chi"},    {1029, "Czech", "cze"},      {1030, "Danish", "dan"},
    {1031, "German", "deu"},     {1032, "Greek", "gre"},      {1033, "US English", "eng"},
    {1034, "Spanish", "spa"},    {1035, "Finish", "fin"},     {1036, "French", "fre"},
    {1037, "Hebrew", "heb"},     {1038, "Hungarian", "hun"},  {1039, "Icelandic", "ice"},
    {1040, "Italian", "ita"},    {1041, "Japanese", "jpn"},   {1042, "Korean", "kor"},
    {1043, "Dutch", "dut"},      {1044, "Norwegian", "nor"},  {1045, "Polish", "pol"},
    {1046, "Brazilian Portuguese", "por"},                    {1048, "Romanian", "ron"},
    {1049, "Russian", "rus"},    {1050, "Croatian", "cro"},   {1051, "Slovak", "slo"},
    {1052, "Albanian", "alb"},   {1053, "Swedish", "swe"},    {1054, "Thai", "tha"},
    {1055, "Turkish", "tur"},    {1080, "Faroese", "fao"},    {2057, "UK English", nullptr},
    {2058, "Mexican Spanish", nullptr},                       {2070, "Portuguese", nullptr},
    {3081, "Australian English", nullptr},                    {3082, "Spanish [Modern]", nullptr},
    {4106, "Spanish [Guatemala]", nullptr},                   {5130, "Spanish [Costa Rica]", nullptr},
    {6154, "Spanish [Panama]", nullptr},                      {7178, "Spanish [Domican Republic]", nullptr},
    {8202, "Spanish [Venezuela]", nullptr},                   {9226, "Spanish [Columbia]", nullptr},
    {10250, "Spanish [Peru]", nullptr},                       {11274, "Spanish [Argentina]", nullptr},
    {12298, "Spanish [Ecuador]", nullptr},                    {13322, "Spanish [Chile]", nullptr},
    {14346, "Spanish [Uruguay]", nullptr},                    {15370, "Spanish [Paraguay]", nullptr},
    {16394, "Spanish [Bolivia]", nullptr},                    {17418, "Spanish [El Salvador]", nullptr},
    {18442, "Spanish [Hondurus]", nullptr},                   {19466, "Spanish [Nicaragua]", nullptr},
    {20490, "Spanish [Puerto Rico]", nullptr},
};

// Languages of the voices installed here that the table above lacks. Their
// exact ids are looked up before the primary-language retry, so that Bosnian
// and Serbian are not taken for Croatian. Ids of the user-defined range are
// fixed: voice setting keys contain them.
const NamedLanguage kMoreLanguages[] = {
    {1056, "Urdu", "urd"},       {1057, "Indonesian", "ind"},  {1058, "Ukrainian", "ukr"},     {1059, "Belarusian", "bel"},
    {1060, "Slovenian", "slv"},   {1061, "Estonian", "est"},      {1062, "Latvian", "lav"},
    {1063, "Lithuanian", "lit"},  {1065, "Persian", "per"},       {1066, "Vietnamese", "vie"},
    {1067, "Armenian", "arm"},    {1068, "Azerbaijani", "aze"},   {1069, "Basque", "baq"},
    {1071, "Macedonian", "mac"},  {1074, "Tswana", "tsn"},        {1078, "Afrikaans", "afr"},
    {1079, "Georgian", "geo"},    {1081, "Hindi", "hin"},         {1082, "Maltese", "mlt"},
    {1086, "Malay", "may"},       {1087, "Kazakh", "kaz"},        {1088, "Kyrgyz", "kir"},
    {1089, "Swahili", "swa"},     {1090, "Turkmen", "tuk"},       {1091, "Uzbek", "uzb"},
    {1092, "Tatar", "tat"},       {1093, "Bengali", "ben"},       {1094, "Punjabi", "pan"},
    {1095, "Gujarati", "guj"},    {1096, "Odia", "ori"},          {1097, "Tamil", "tam"},
    {1098, "Telugu", "tel"},      {1099, "Kannada", "kan"},       {1100, "Malayalam", "mal"},
    {1101, "Assamese", "asm"},    {1102, "Marathi", "mar"},       {1106, "Welsh", "wel"},
    {1109, "Burmese", "bur"},     {1111, "Konkani", "kok"},       {1115, "Sinhala", "sin"},
    {1116, "Cherokee", "chr"},    {1118, "Amharic", "amh"},       {1121, "Nepali", "nep"},
    {1131, "Quechua", "que"},     {1133, "Bashkir", "bak"},       {1134, "Luxembourgish", "ltz"},
    {1135, "Greenlandic", "kal"}, {1138, "Oromo", "orm"},         {1141, "Hawaiian", "haw"},
    {1152, "Uyghur", "uig"},      {1153, "Maori", "mao"},         {1158, "K'iche'", "quc"},
    {1169, "Scottish Gaelic", "gla"},                             {2074, "Serbian", "srp"},
    {2108, "Irish", "gle"},       {2137, "Sindhi", "snd"},        {3076, "Cantonese", "chi"},
    {4155, "Lule Sami", "smj"},   {5146, "Bosnian", "bos"},       {9225, "Caribbean English", "eng"},
    {22538, "Latin American Spanish", "spa"},
    // user-defined primary languages 0x200 and up, sub-language 1
    {0x600, "Aragonese", "arg"},  {0x601, "Bishnupriya Manipuri", "bpy"},
    {0x602, "Chuvash", "chv"},    {0x603, "Esperanto", "epo"},    {0x604, "Guarani", "grn"},
    {0x605, "Ancient Greek", "grc"},                              {0x606, "Hakka Chinese", "hak"},
    {0x607, "Haitian Creole", "hat"},                             {0x608, "Western Armenian", "hyw"},
    {0x609, "Interlingua", "ina"},{0x60A, "Ido", "ido"},          {0x60B, "Lojban", "jbo"},
    {0x60C, "Kurdish", "kur"},    {0x60D, "Latin", "lat"},        {0x60E, "Lingua Franca Nova", "lfn"},
    {0x60F, "Latgalian", "ltg"},  {0x610, "Classical Nahuatl", "nci"},
    {0x611, "Nogai", "nog"},      {0x612, "Papiamento", "pap"},   {0x613, "Klingon", "tlh"},
    {0x614, "Pyash", "py"},       {0x615, "Lang Belta", "qdb"},   {0x616, "Quenya", "qya"},
    {0x617, "Shan", "shn"},       {0x618, "Sindarin", "sjn"},
};

struct Index {
    QHash<int, const NamedLanguage *> main, more;
    Index()
    {
        for (const auto &l : kLanguages)
            main.insert(l.id, &l);
        for (const auto &l : kMoreLanguages)
            more.insert(l.id, &l);
    }
};

const Index &index()
{
    static const Index idx;
    return idx;
}

const NamedLanguage *find(int id)
{
    const Index &i = index();
    if (const NamedLanguage *l = i.main.value(id))
        return l;
    if (const NamedLanguage *l = i.more.value(id))
        return l;
    const int primary = (id & 0xFF) | 0x400;
    if (const NamedLanguage *l = i.main.value(primary))
        return l;
    return i.more.value(primary);
}

} // namespace

QString LanguageName(int languageId)
{
    const NamedLanguage *l = find(languageId);
    return l ? QLatin1String(l->name) : QString();
}

QString LanguageCode(int languageId)
{
    const NamedLanguage *l = find(languageId);
    if (l && !l->code) // regional entries take their primary language's code
        l = find((languageId & 0xFF) | 0x400);
    return l && l->code ? QLatin1String(l->code) : QString();
}

int LanguageIdFromTag(const QString &tag)
{
    return os::languageIdFromTag(tag);
}

QList<int> ParseLanguageAttribute(const QString &attribute)
{
    QList<int> ids;
    for (const QString &part : attribute.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok, 16);
        if (ok)
            ids << id;
    }
    return ids;
}

} // namespace LanguageTable
