#include "gui/ArticleSaving.h"

#include "app/ArticleFiles.h"
#include "app/RenderedAudio.h"
#include "articles/MemoEntryUnit.h"
#include "gui/FolderDialog.h"
#include "settings/PreferenceUnit.h"
#include "util/FileUtils.h"
#include "util/UtilsClass.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>

ArticleSaving::ArticleSaving(TPreferences &prefs, QWidget *window) : QObject(window), m_prefs(prefs), m_window(window)
{
}

void ArticleSaving::SaveAs(TMemoEntry *e)
{
    UtilsClass::LogMessage("Entered SaveArticleAs1Click");
    if (!e) {
        Q_EMIT problem(tr("Select an article first"));
        return;
    }
    if (!e->ExternalFileName.isEmpty()) {
        Q_EMIT problem(tr("Save As is not supported for external files"));
        return;
    }
    if (e->Text().trimmed().isEmpty()) {
        Q_EMIT problem(tr("Article is empty"));
        return;
    }
    QFileDialog dialog(m_window, tr("Save Article As"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({tr("Text files (*.txt *.TXT)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(m_prefs.SaveDlgInitialDir());
    dialog.selectFile(RenderedAudio::SafeFileName(e->Title, QStringLiteral(".txt")));
    UtilsClass::LogMessage("Executing SaveDialog");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    UtilsClass::LogMessage("Setting SaveDlgInitialDir Preference");
    m_prefs.SetSaveDlgInitialDir(QFileInfo(path).absolutePath());
    m_prefs.Save();
    const QString error = articlefiles::SaveArticleText(path, e->Text(), m_prefs.Switches.ArticleSaveAsAnsi);
    if (!error.isEmpty()) {
        UtilsClass::LogMessageW(QStringLiteral("SaveArticleAsFile Exception: ") + error);
        Q_EMIT problem(tr("The article could not be saved as %1: %2").arg(path, error));
        return;
    }
    Q_EMIT saved(tr("Saved as %1").arg(path));
}

void ArticleSaving::SaveAll(const QList<TMemoEntry *> &articles)
{
    FolderDialog::Question q;
    q.objectName = QStringLiteral("SelectDirectoryForm");
    q.title = tr("Select Directory");
    q.lines = {tr("Enter a directory for saving text files.  One text file will be created for each Lectavox "
                  "article.")};
    q.folder = m_prefs.SaveDlgInitialDir();
    FolderDialog dialog(q, m_window);
    connect(&dialog, &FolderDialog::problem, this, &ArticleSaving::problem);
    const FolderDialog::Answer a = dialog.Ask();
    if (!a.ok)
        return;
    const QString folder = a.folder;
    if (folder != m_prefs.SaveDlgInitialDir()) {
        m_prefs.SetSaveDlgInitialDir(folder);
        m_prefs.Save();
    }
    QStringList failed;
    QSet<QString> written;
    int count = 0;
    for (TMemoEntry *e : articles) {
        if (!e->ExternalFileName.isEmpty())
            continue;
        QString path = QDir(folder).filePath(RenderedAudio::SafeFileName(e->Title, QStringLiteral(".txt")));
        // Two titles that make the same file name do not overwrite each other.
        if (written.contains(path))
            path = TFileUtils::UniqueNumberedName(path);
        const QString error = articlefiles::SaveArticleText(path, e->Text(), m_prefs.Switches.ArticleSaveAsAnsi);
        if (error.isEmpty()) {
            written.insert(path);
            ++count;
        } else {
            UtilsClass::LogMessageW(QStringLiteral("SaveAllArticles Exception: ") + error);
            failed << QFileInfo(path).fileName() + QStringLiteral(": ") + error;
        }
    }
    if (!failed.isEmpty())
        Q_EMIT problem(tr("These articles could not be saved:\n") + failed.join(u'\n'));

    Q_EMIT saved(tr("%1 articles saved in %2").arg(count).arg(folder));
}
