#pragma once
// The "File Splitter Utility" window: the input (a text file or a document, converted to text
// first), the output folder and piece names, the split by size or by strings; Preview counts
// the pieces, Split writes them. The work runs off the GUI thread with a progress bar, and
// Cancel stops it (the piece being written is discarded). Its fields are kept in the settings
// under "FileSplitter" after a split.

#include "app/FileSplitter.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TPrefInteger;
class TPrefString;
class TPreferences;

class TFileSplitterClass_2 : public QDialog {
    Q_OBJECT
public:
    // `convertFolder`: where documents are converted (empty: the output folder).
    TFileSplitterClass_2(TPreferences &prefs, QString convertFolder, QWidget *parent = nullptr);
    ~TFileSplitterClass_2() override;

    // Fills the fields from the settings and shows the window modally.
    int Execute();
    // Fills the fields from the settings (Execute does it first).
    void LoadSettings();
    void PreviewBtnClick();
    void SplitButtonClick();
    // Why the fields cannot be split, or empty; `focus` gets the field to correct.
    QString Validate(QWidget **focus = nullptr) const;
    bool Running() const { return m_job != nullptr; }

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QSpinBox *EditN1, *EditN2;
    QButtonGroup *OutputFileNameGroup, *SplitMethodGroup;
    QPushButton *BrowsInputButton, *BrowseOutputButton, *PreviewBtn, *SplitButton, *DoneButton;
    QProgressBar *Progress;
    QLabel *Status;

protected:
    void reject() override;

private:
    void buildLayout();
    void storeSettings();
    void inputChanged();
    void methodChanged();
    void browseInput();
    void browseOutput();
    void start(bool preview);
    void setRunning(bool running);
    void finished(const filesplitter::Result &r, qint64 inputBytes, bool preview);
    void forgetConversion();
    filesplitter::Options options() const;

    TPreferences &m_prefs;
    QString m_convertFolder;
    QString m_conversion;     // the input's text, kept from a preview for the split
    QString m_fileOpenType;   // the file-type entry last chosen in Browse
    QPointer<filesplitter::SplitJob> m_job;
    std::unique_ptr<TPrefString> m_inputFile, m_outputDir, m_keywords, m_openType, m_baseName;
    std::unique_ptr<TPrefInteger> m_method, m_targetK, m_naming;
};
