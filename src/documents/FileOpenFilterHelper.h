#pragma once
// The file-type list of the open dialogs: one entry per document type, an entry that
// lists every supported type, and the entry the user chose last.

#include <QString>
#include <QStringList>

class TFileOpenFilterHelper {
public:
    // `lastChosen` is the description of the entry chosen last time (preselected);
    // `allDescription` that of the entry listing every supported file.
    explicit TFileOpenFilterHelper(
        const QString &lastChosen = QString(),
        const QString &allDescription = QLatin1String(QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "All files")));

    // Appends an entry ("Word files", "*.doc;*.docx", "*.DOC;*.DOCX"); its 1-based index. The
    // description is stored in the settings as given (mark it with QT_TRANSLATE_NOOP in the
    // context "TFileOpenFilterHelper"); NameFilters shows it translated.
    int AddSingleFilter(const QString &description, const QString &extensions, const QString &mask);
    // Appends the entry of every supported file (the other entries' extensions and masks).
    int AddAllFilter();
    // The description of the 1-based entry; empty when there is none.
    QString FilterName(int index) const;

    // "Text files (*.txt)|*.TXT|Word files (…)|…": the entries in one text.
    QString Filter() const { return m_filter; }
    // The entries as the Qt file dialogs take them: "Word files (*.doc *.DOC *.docx *.DOCX)",
    // each pattern in lower and upper case (file names here are case-sensitive).
    QStringList NameFilters() const;
    // The 1-based entry whose Qt form is `nameFilter` (a dialog's selectedNameFilter); 0 when none.
    int IndexOfNameFilter(const QString &nameFilter) const;

    int Count() const { return m_descriptions.size(); }
    int LastChosenIndex() const { return m_lastIndex; }
    int AllIndex() const { return m_allIndex; }

private:
    QString m_filter, m_lastChosen, m_allDescription, m_joinedExtensions, m_joinedMasks;
    QStringList m_descriptions, m_masks;
    int m_lastIndex = 0, m_allIndex = 0;
};

// The entry that asks for a PDF's text in Unicode.
inline constexpr const char *kUnicodePdfFilter = QT_TRANSLATE_NOOP("TFileOpenFilterHelper", "PDF Files - Unicode");
// The list of the document open dialogs: text, Word, RTF, PDF (default and Unicode), HTML,
// EPUB and every supported file, with `lastChosen` preselected.
TFileOpenFilterHelper DocumentOpenFilter(const QString &lastChosen);
