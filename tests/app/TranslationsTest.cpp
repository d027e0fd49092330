// The German catalogue: it holds every text the sources mark for translation and nothing
// else, each one translated, with the same placeholders, and with an Alt key wherever the
// English text has one.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Message {
    QString context, source, translation;
    bool finished = true;
};

QString sourceDir()
{
    return QDir::cleanPath(QStringLiteral(LECTAVOX_FIXTURES "/../.."));
}

// The text of the element the reader stands on; <byte value="xd"/> stands for a character.
QString elementText(QXmlStreamReader &xml)
{
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
            text += QChar(xml.attributes().value(QLatin1String("value")).toString().toUInt(nullptr, 16));
        else if (xml.isEndElement() && xml.name() != QLatin1String("byte"))
            break;
    }
    return text;
}

QList<Message> readCatalogue(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&f);
    QList<Message> out;
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            m = Message{context, {}, {}, true};
        else if (xml.name() == QLatin1String("source"))
            m.source = elementText(xml);
        else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            m.finished = type.isEmpty();
            m.translation = elementText(xml);
            out << m;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression arg(QStringLiteral("%(\\d+)"));
    QSet<QString> out;
    for (auto it = arg.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(0));
    return out;
}

// An Alt key: "&" before a letter ("&&" is a plain ampersand, "AT&T" is a name).
bool hasMnemonic(const QString &text)
{
    static const QRegularExpression mark(QStringLiteral("(?<!&)&(?=[^&\\s])"));
    return mark.match(QString(text).remove(QStringLiteral("AT&T"))).hasMatch();
}

} // namespace

TEST(Translations, TheGermanCatalogueHoldsEveryMarkedTextTranslated)
{
    const QString committed = sourceDir() + QStringLiteral("/translations/lectavox_de.ts");
    QTemporaryDir work;
    const QString updated = work.filePath(QStringLiteral("lectavox_de.ts"));
    ASSERT_TRUE(QFile::copy(committed, updated));
    // The catalogue brought up to date with the sources, as the lupdate target does it.
    QProcess lupdate;
    lupdate.start(QStringLiteral(LECTAVOX_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                   QStringLiteral("none"), sourceDir() + QStringLiteral("/src"), QStringLiteral("-ts"), updated});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const QList<Message> before = readCatalogue(committed), after = readCatalogue(updated);
    ASSERT_GT(after.size(), 500);
    QSet<QString> keysBefore, keysAfter;
    for (const Message &m : before)
        keysBefore.insert(m.context + u'|' + m.source);
    for (const Message &m : after)
        keysAfter.insert(m.context + u'|' + m.source);
    // A text marked in the sources but not in the catalogue, or one the sources dropped.
    EXPECT_TRUE(keysAfter == keysBefore) << "new: "
                                         << QStringList((keysAfter - keysBefore).values()).join(u'\n').toStdString()
                                         << "\ngone: "
                                         << QStringList((keysBefore - keysAfter).values()).join(u'\n').toStdString();
    for (const Message &m : after) {
        const std::string where = QString(m.context + QStringLiteral(": ") + m.source).toStdString();
        EXPECT_TRUE(m.finished && !m.translation.trimmed().isEmpty()) << "untranslated " << where;
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source))
            << where << " -> " << m.translation.toStdString();
        if (hasMnemonic(m.source))
            EXPECT_TRUE(hasMnemonic(m.translation))
                << "no Alt key in " << where << " -> " << m.translation.toStdString();
    }
}
