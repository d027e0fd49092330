#pragma once
// "Pronunciation Editor": the user's pronunciation table (words, expressions and masks said
// as other text, for every voice) and the user lexicon (words said as phonemes by the voices
// of their language), with a test of each, and the lexicon's import and export.

#include <QDialog>

#include <exception>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TLectavoxTTS;
class TPreferences;
class TTTSFilter;
class TSpeechAPI;

class TLexEditForm : public QDialog {
    Q_OBJECT
public:
    TLexEditForm(TPreferences &prefs, TLectavoxTTS &tts, QWidget *parent = nullptr);

    // Why a pronunciation-table entry cannot be applied, or empty. `inLexicon`: the word has a
    // pronunciation in the lexicon; `lexiconChecked`: the lexicon is in use here.
    static QString BasicProblem(const QString &word, const QString &pronunciation, bool inLexicon, bool lexiconChecked,
                                bool *onWord = nullptr);
    // Why a lexicon entry cannot be applied, or empty; `badToken` gets a phone that is not in
    // `phonemeSet` ("|aa|ae|…").
    static QString AdvancedProblem(const QString &word, const QString &pronunciation, bool inTable, const QString &phonemeSet,
                                   QString *badToken = nullptr, bool *onWord = nullptr);
    // The phones of the lexicon's language from "Phoneme.chl": (phone, what it sounds like).
    static QList<QPair<QString, QString>> ReadPhonemes(const QString &path);

    // Starts with this word on the first page.
    QString InitialWord;
    bool AdvancedAvailable = false;
    bool BasicModified = false;
    bool AdvancedModified = false;
    // Called when a test ends (the main window refreshes its speaking controls).
    std::function<void()> OnTestEnded;

    QTabWidget *Pages;
    QTreeWidget *BaLexListView, *LexListView, *PhonemeListView;
    QLineEdit *BaWordEdit, *BaPronunciationEdit, *WordEdit, *PronunciationEdit;
    QCheckBox *BaCaseSensChkBox;
    QComboBox *BaVoiceComboBox, *VoiceComboBox;
    QPushButton *BaNewBtn, *BaApplyBtn, *BaDeleteBtn, *BaTestBtn, *NewBtn, *ApplyBtn, *DeleteBtn, *TestBtn;
    QLabel *epImage2;

    // Lexicon import and export ("Sapi5DictionaryExport.chl"); an empty path means the data
    // folder's file, a bare name the program's folder. Raise with the reason.
    void ImportFromFile(const QString &path);
    void ExportToFile(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QWidget *basicPage();
    QWidget *advancedPage();
    QWidget *buttonRow(QWidget *page, QPushButton **buttons, const char *prefix);
    void fillBasicList();
    void fillLexiconList();
    void fillPhonemes();
    void basicWordLeft();
    void basicApply();
    void basicDelete();
    void advancedSelected();
    void advancedApply();
    void advancedDelete();
    void advancedTest();
    void insertPhoneme(const QString &phone);
    void checkPhonemes();
    void speak(const QString &text, const QString &voice);
    void testEnded();
    void setTesting(bool on);
    bool refuse(const QString &message, QLineEdit *field);
    // Logs "<context> Exception: …" and shows the reason.
    void fail(const char *context, const std::exception &e);
    // The field's word without trailing blanks (put back in the field).
    static QString takeWord(QLineEdit *field);
    // The word to delete, or empty after saying that one is needed.
    QString wordToDelete(QLineEdit *field);
    // Writes the pronunciation table; false, after saying why, when it could not.
    bool saveTable();
    // Selects and shows the row of `word` without the selection's own handling.
    static void showRow(QTreeWidget *list, const QString &word);
    bool confirmDeletion(const QString &word, int selected);
    QString lexiconPronunciation(const QString &word) const;
    bool inTable(const QString &word) const;
    QString resolve(const QString &path) const;

    TPreferences &m_prefs;
    TLectavoxTTS &m_tts;
    TTTSFilter &m_filter;
    QString m_phonemeSet = QStringLiteral("|");
    bool m_activated = false;
    bool m_testing = false;
    std::function<void(TSpeechAPI *)> m_savedDone;
};
