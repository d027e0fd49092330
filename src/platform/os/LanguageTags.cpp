#include "platform/os/LanguageTags.h"

#include <QHash>

namespace os {

namespace {

struct TagId {
    const char *tag;
    int id;
};

// Language tags of the voices here and of the table's languages.
const TagId kTags[] = {
    {"ar", 1025}, {"ar-sa", 1025}, {"bg", 1026}, {"ca", 1027}, {"zh-tw", 1028}, {"zh", 2052},
    {"zh-cn", 2052}, {"cmn", 2052}, {"cmn-latn-pinyin", 2052}, {"zh-hk", 3076}, {"yue", 3076},
    {"cs", 1029}, {"da", 1030}, {"de", 1031}, {"de-de", 1031}, {"el", 1032}, {"en", 1033},
    {"en-us", 1033}, {"en-gb", 2057}, {"en-au", 3081}, {"en-029", 9225}, {"es", 3082},
    {"es-es", 3082}, {"es-mx", 2058}, {"es-gt", 4106}, {"es-cr", 5130}, {"es-pa", 6154},
    {"es-do", 7178}, {"es-ve", 8202}, {"es-co", 9226}, {"es-pe", 10250}, {"es-ar", 11274},
    {"es-ec", 12298}, {"es-cl", 13322}, {"es-uy", 14346}, {"es-py", 15370}, {"es-bo", 16394},
    {"es-sv", 17418}, {"es-hn", 18442}, {"es-ni", 19466}, {"es-pr", 20490}, {"es-419", 22538},
    {"fi", 1035}, {"fr", 1036}, {"fr-fr", 1036}, {"fr-be", 2060}, {"fr-ca", 3084},
    {"fr-ch", 4108}, {"he", 1037}, {"hu", 1038}, {"is", 1039}, {"it", 1040}, {"ja", 1041},
    {"ko", 1042}, {"nl", 1043}, {"nb", 1044}, {"no", 1044}, {"pl", 1045}, {"pt-br", 1046},
    {"pt", 2070}, {"pt-pt", 2070}, {"ro", 1048}, {"ru", 1049}, {"ru-lv", 1049}, {"hr", 1050},
    {"sk", 1051}, {"sq", 1052}, {"sv", 1053}, {"th", 1054}, {"tr", 1055}, {"fo", 1080},
    {"ur", 1056}, {"id", 1057}, {"uk", 1058}, {"be", 1059}, {"sl", 1060}, {"et", 1061}, {"lv", 1062},
    {"lt", 1063}, {"fa", 1065}, {"fa-latn", 1065}, {"vi", 1066}, {"hy", 1067}, {"az", 1068},
    {"eu", 1069}, {"mk", 1071}, {"tn", 1074}, {"af", 1078}, {"ka", 1079}, {"hi", 1081},
    {"mt", 1082}, {"ms", 1086}, {"kk", 1087}, {"ky", 1088}, {"sw", 1089}, {"tk", 1090},
    {"uz", 1091}, {"tt", 1092}, {"bn", 1093}, {"pa", 1094}, {"gu", 1095}, {"or", 1096},
    {"ta", 1097}, {"te", 1098}, {"kn", 1099}, {"ml", 1100}, {"as", 1101}, {"mr", 1102},
    {"cy", 1106}, {"my", 1109}, {"kok", 1111}, {"si", 1115}, {"chr", 1116}, {"am", 1118},
    {"ne", 1121}, {"qu", 1131}, {"ba", 1133}, {"lb", 1134}, {"kl", 1135}, {"om", 1138},
    {"haw", 1141}, {"ug", 1152}, {"mi", 1153}, {"quc", 1158}, {"gd", 1169}, {"sr", 2074},
    {"ga", 2108}, {"sd", 2137}, {"smj", 4155}, {"bs", 5146}, {"an", 0x600}, {"bpy", 0x601},
    {"cv", 0x602}, {"eo", 0x603}, {"gn", 0x604}, {"grc", 0x605}, {"hak", 0x606}, {"ht", 0x607},
    {"hyw", 0x608}, {"ia", 0x609}, {"io", 0x60A}, {"jbo", 0x60B}, {"ku", 0x60C}, {"la", 0x60D},
    {"lfn", 0x60E}, {"ltg", 0x60F}, {"nci", 0x610}, {"nog", 0x611}, {"pap", 0x612},
    {"piqd", 0x613}, {"py", 0x614}, {"qdb", 0x615}, {"qya", 0x616}, {"shn", 0x617}, {"sjn", 0x618},
};

} // namespace

int languageIdFromTag(const QString &tag)
{
    static const QHash<QString, int> tags = [] {
        QHash<QString, int> h;
        for (const auto &t : kTags)
            h.insert(QLatin1String(t.tag), t.id);
        return h;
    }();
    QString t = tag.trimmed().toLower();
    t.replace(u'_', u'-');
    while (!t.isEmpty()) {
        const auto it = tags.constFind(t);
        if (it != tags.constEnd())
            return *it;
        const qsizetype dash = t.lastIndexOf(u'-');
        if (dash < 0)
            break;
        t.truncate(dash);
    }
    return 0;
}

} // namespace os
