#include "documents/FileOpenFilterHelper.h"

#include "util/UtilsClass.h"

#include <QCoreApplication>

TFileOpenFilterHelper::TFileOpenFilterHelper(const QString &lastChosen, const QString &allDescription)
    : m_lastChosen(lastChosen), m_allDescription(allDescription)
{
}

int TFileOpenFilterHelper::AddSingleFilter(const QString &description, const QString &extensions, const QString &mask)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered AddSingleFilter: %1 %2 %3").arg(description, extensions, mask));
    if (!m_filter.isEmpty())
        m_filter += u'|';
    m_filter += description + QStringLiteral(" (") + extensions + QStringLiteral(")|") + mask;
    m_descriptions << description;
    m_masks << mask;
    const int index = static_cast<int>(m_descriptions.size());
    if (description == m_lastChosen)
        m_lastIndex = index;
    if (description != m_allDescription) {
        m_joinedExtensions += (m_joinedExtensions.isEmpty() ? QString() : QStringLiteral(", ")) + extensions;
        m_joinedMasks += (m_joinedMasks.isEmpty() ? QString() : QStringLiteral(";")) + mask;
    }
    UtilsClass::LogMessage("Exit AddSingleFilter");
    return index;
}

int TFileOpenFilterHelper::AddAllFilter()
{
    UtilsClass::LogMessage("Entered AddAllFilter");
    m_allIndex = AddSingleFilter(m_allDescription, m_joinedExtensions, m_joinedMasks);
    UtilsClass::LogMessage("Exit AddAllFilter");
    return m_allIndex;
}

QString TFileOpenFilterHelper::FilterName(int index) const
{
    return index >= 1 && index <= m_descriptions.size() ? m_descriptions[index - 1] : QString();
}

QStringList TFileOpenFilterHelper::NameFilters() const
{
    QStringList filters;
    for (qsizetype i = 0; i < m_descriptions.size(); ++i) {
        QStringList patterns;
        for (const QString &p : m_masks[i].split(u';', Qt::SkipEmptyParts))
            for (const QString &form : {p.trimmed().toLower(), p.trimmed().toUpper()})
                if (!form.isEmpty() && !patterns.contains(form))
                    patterns << form;
        const QString shown =
            QCoreApplication::translate("TFileOpenFilterHelper", m_descriptions[i].toUtf8().constData());
        filters << shown + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

int TFileOpenFilterHelper::IndexOfNameFilter(const QString &nameFilter) const
{
    return static_cast<int>(NameFilters().indexOf(nameFilter)) + 1;
}

TFileOpenFilterHelper DocumentOpenFilter(const QString &lastChosen)
{
    TFileOpenFilterHelper filter(lastChosen);
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "Text files")),
                           QStringLiteral("*.txt"), QStringLiteral("*.TXT"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "Word files")),
                           QStringLiteral("*.doc;*.docx;*.odt"), QStringLiteral("*.DOC;*.DOCX;*.ODT"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "RTF files")),
                           QStringLiteral("*.rtf"), QStringLiteral("*.RTF"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "PDF Files - Default Encoding")),
                           QStringLiteral("*.pdf"), QStringLiteral("*.PDF"));
    filter.AddSingleFilter(QLatin1String(kUnicodePdfFilter), QStringLiteral("*.pdf"), QStringLiteral("*.PDF"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "HTML files")),
                           QStringLiteral("*.html"), QStringLiteral("*.HTML;*.HTM"));
    filter.AddSingleFilter(QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "EPUB books")),
                           QStringLiteral("*.epub"), QStringLiteral("*.EPUB"));
    filter.AddAllFilter();
    return filter;
}
