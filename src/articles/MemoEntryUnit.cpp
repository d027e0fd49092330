#include "articles/MemoEntryUnit.h"

#include "gui/FontColorsDialog.h"
#include "platform/os/TextCodec.h"
#include "settings/PreferenceUnit.h"
#include "util/FileUtils.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Marks web addresses. Blocks without "://" or "www." skip the expression,
// so long texts highlight quickly.
class LinkHighlighter : public QSyntaxHighlighter {
public:
    explicit LinkHighlighter(QTextDocument *doc) : QSyntaxHighlighter(doc)
    {
        m_format.setForeground(QColor(0, 0, 0xEE));
        m_format.setFontUnderline(true);
    }

protected:
    void highlightBlock(const QString &text) override
    {
        if (!text.contains(QLatin1String("://")) && !text.contains(QLatin1String("www."), Qt::CaseInsensitive))
            return;
        static const QRegularExpression url(QStringLiteral(R"((?:(?:https?|ftp)://|www\.)[^\s<>"]+[^\s<>".,;:!?)\]'])"),
                                            QRegularExpression::CaseInsensitiveOption);
        for (auto it = url.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_format);
        }
    }

private:
    QTextCharFormat m_format;
};

QString switchTitleFormat()
{
    const TPreferences *p = TPreferences::Instance();
    return p ? p->Switches.ArticleTitleFormatString : QString();
}

int switchMaxTitleLength()
{
    const TPreferences *p = TPreferences::Instance();
    return p ? p->Switches.MaxArticleTitleLength : 45;
}

bool isFileNameChar(QChar c) { return QStringView(u"/\\?*:\"<>|").contains(c); }

} // namespace

// ---- editor ------------------------------------------------------------------------------

TMyPlusMemoU::TMyPlusMemoU(QWidget *parent) : QPlainTextEdit(parent), m_links(new LinkHighlighter(document()))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Typing, deleting a blank between two words, undo: any change can make a long word.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (!breaksAnywhere() && !m_settingText)
            checkWordsAround(position, added);
    });
    const TPreferences *p = TPreferences::Instance();
    SetHighlightColours(textlook::FromColorRef(p ? p->HL_ForegroundColor() : 0xFFFFFF),
                        textlook::FromColorRef(p ? p->HL_BackgroundColor() : 0));
}

namespace {
QStringList localFiles(const QMimeData *source)
{
    QStringList files;
    if (source->hasUrls())
        for (const QUrl &url : source->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}
} // namespace

bool TMyPlusMemoU::canInsertFromMimeData(const QMimeData *source) const
{
    if (FilesDropped && !localFiles(source).isEmpty())
        return true;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void TMyPlusMemoU::insertFromMimeData(const QMimeData *source)
{
    const QStringList files = localFiles(source);
    if (FilesDropped && !files.isEmpty()) {
        FilesDropped(files);
        return;
    }
    if (source->hasText())
        prepareFor(source->text());
    QPlainTextEdit::insertFromMimeData(source);
}

QString TMyPlusMemoU::Text() const
{
    if (m_loading)
        return m_pending;
    QString t = document()->toRawText();
    // Paragraph separators become LF, so offsets into the text are editor positions.
    for (QChar &c : t)
        if (c == QChar::ParagraphSeparator)
            c = u'\n';
    return t;
}

namespace {
// Where the piece of a long text that starts at `from` ends: past a megabyte,
// at the end of a paragraph, so that no paragraph is laid out twice.
qsizetype pieceEnd(const QString &text, qsizetype from)
{
    constexpr qsizetype kPiece = 1 << 20;
    if (text.size() - from <= kPiece)
        return text.size();
    const qsizetype lf = text.indexOf(u'\n', from + kPiece);
    return lf < 0 ? text.size() : lf + 1;
}
} // namespace

void TMyPlusMemoU::SetText(const QString &text)
{
    m_word = {-1, -1};
    m_wantedSelection = {-1, -1};
    setExtraSelections({});
    if (m_loading)
        endLoading();
    // The wrap mode is chosen before a piece goes in, so that it is laid out once.
    const qsizetype first = pieceEnd(text, 0);
    setBreaksAnywhere(HasLongWord(QStringView(text).first(first)));
    // A long text goes in a piece at a time from the event loop (the window
    // is served between pieces, and nothing runs inside this call). Until the
    // last piece is in, the editor is read-only and the text and its size are
    // answered from the whole text.
    m_settingText = true;
    document()->setUndoRedoEnabled(false);
    setPlainText(first == text.size() ? text : text.first(first));
    m_settingText = false;
    setTextCursor(QTextCursor(document()));
    if (first == text.size()) {
        document()->setUndoRedoEnabled(true);
        return;
    }
    m_pending = text;
    m_loadedTo = first;
    m_loading = true;
    m_wasReadOnly = isReadOnly();
    setReadOnly(true);
    if (!m_loader) {
        m_loader = new QTimer(this);
        connect(m_loader, &QTimer::timeout, this, &TMyPlusMemoU::loadPiece);
    }
    m_loader->start(0);
}

void TMyPlusMemoU::loadPiece()
{
    const qsizetype end = pieceEnd(m_pending, m_loadedTo);
    const QString piece = m_pending.sliced(m_loadedTo, end - m_loadedTo);
    prepareFor(piece); // pieces end at paragraph ends, so no word runs into the next
    m_settingText = true;
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertText(piece);
    m_settingText = false;
    m_loadedTo = end;
    if (end < m_pending.size())
        return;
    endLoading();
    // What was asked of the part still to come meanwhile.
    if (m_wantedSelection.first >= 0) {
        const auto [start, length] = std::exchange(m_wantedSelection, {-1, -1});
        Select(start, length);
    }
    if (m_word.first >= 0)
        HighlightWord(m_word.first, m_word.second);
    Q_EMIT loaded();
}

void TMyPlusMemoU::endLoading()
{
    m_loader->stop();
    m_pending.clear();
    m_loadedTo = 0;
    m_loading = false;
    document()->setUndoRedoEnabled(true);
    setReadOnly(m_wasReadOnly);
}

bool TMyPlusMemoU::HasLongWord(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool blank = u < 0x80 ? (u == u' ' || (u >= u'\t' && u <= u'\r')) : c.isSpace();
        if (blank)
            run = 0;
        else if (++run >= kLongWord)
            return true;
    }
    return false;
}

bool TMyPlusMemoU::breaksAnywhere() const { return wordWrapMode() == QTextOption::WrapAnywhere; }

void TMyPlusMemoU::setBreaksAnywhere(bool anywhere)
{
    // Past a word of kLongWord characters, lines break anywhere: breaking at
    // word boundaries measures the rest of a word for every line it fills, so
    // a word of a megabyte would take minutes to lay out.
    const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

void TMyPlusMemoU::checkWordsAround(int position, int added)
{
    // The inserted text with the words it may have joined: back to the blank
    // before it and on to the blank after it (no further than a long word).
    const QTextDocument *doc = document();
    const int size = doc->characterCount() - 1;
    int from = qBound(0, position, size);
    int to = qBound(from, position + added, size);
    for (int n = 0; from > 0 && n < kLongWord && !doc->characterAt(from - 1).isSpace(); ++n)
        --from;
    for (int n = 0; to < size && n < kLongWord && !doc->characterAt(to).isSpace(); ++n)
        ++to;
    if (to - from < kLongWord)
        return;
    QTextCursor c(document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    prepareFor(c.selectedText());
}

void TMyPlusMemoU::prepareFor(QStringView inserted)
{
    // Once a long word was in the text, its lines break anywhere until the
    // next SetText: undoing its removal must not lay it out the slow way.
    if (!breaksAnywhere() && HasLongWord(inserted))
        setBreaksAnywhere(true);
}

QString TMyPlusMemoU::RawText() const
{
    if (!m_loading)
        return document()->toRawText();
    QString raw = m_pending;
    raw.replace(u'\n', QChar::ParagraphSeparator);
    return raw;
}

int TMyPlusMemoU::TextSize() const { return m_loading ? int(m_pending.size()) : document()->characterCount() - 1; }

int TMyPlusMemoU::SelStart() const { return textCursor().selectionStart(); }

void TMyPlusMemoU::SetSelStart(int pos) { Select(pos, 0); }

bool TMyPlusMemoU::stillToCome(int start, int length)
{
    if (!m_loading || qMax(0, start) + qMax(0, length) <= document()->characterCount() - 1)
        return false;
    m_wantedSelection = {start, length};
    return true;
}

int TMyPlusMemoU::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TMyPlusMemoU::SetSelLength(int length) { Select(SelStart(), length); }

void TMyPlusMemoU::Select(int start, int length)
{
    if (stillToCome(start, length))
        return; // made when the text is in
    const int size = TextSize();
    start = qBound(0, start, size);
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(qBound(start, start + qMax(0, length), size), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TMyPlusMemoU::SelText() const
{
    QString t = textCursor().selectedText();
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

void TMyPlusMemoU::SetSelText(const QString &text)
{
    prepareFor(text);
    textCursor().insertText(text);
}

int TMyPlusMemoU::LineCount() const { return document()->blockCount(); }

QString TMyPlusMemoU::Line(int i) const { return document()->findBlockByNumber(i).text(); }

void TMyPlusMemoU::DeleteLine(int i)
{
    const QTextBlock b = document()->findBlockByNumber(i);
    if (!b.isValid())
        return;
    QTextCursor c(b);
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    if (c.position() == b.position()) { // the last line: take the break before it
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        if (b.position() > 0) {
            c.setPosition(b.position() - 1);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
    }
    c.removeSelectedText();
}

void TMyPlusMemoU::AddLine(const QString &line)
{
    prepareFor(line);
    appendPlainText(line);
}

int TMyPlusMemoU::CaretLine() const { return LineOfPosition(textCursor().position()); }

int TMyPlusMemoU::LineOfPosition(int position) const
{
    const QTextBlock b = document()->findBlock(qBound(0, position, qMax(0, document()->characterCount() - 1)));
    int line = b.firstLineNumber();
    if (const QTextLayout *l = b.layout(); l && l->lineCount() > 0) {
        const QTextLine tl = l->lineForTextPosition(position - b.position());
        if (tl.isValid())
            line += tl.lineNumber();
    }
    return line;
}

void TMyPlusMemoU::SetCaretLine(int paragraph)
{
    const QTextBlock b = document()->findBlockByNumber(qBound(0, paragraph, LineCount() - 1));
    QTextCursor c = textCursor();
    c.setPosition(b.position());
    setTextCursor(c);
}

void TMyPlusMemoU::SetCaretColumn(int column)
{
    QTextCursor c = textCursor();
    const QTextBlock b = c.block();
    c.setPosition(b.position() + qBound(0, column, b.length() - 1));
    setTextCursor(c);
}

void TMyPlusMemoU::SetTopLine(int screenLine) { verticalScrollBar()->setValue(screenLine); }

int TMyPlusMemoU::ScreenLineCount() const { return document()->lineCount(); }

int TMyPlusMemoU::VisibleLineCount() const
{
    const int h = fontMetrics().lineSpacing();
    return h > 0 ? viewport()->height() / h : 0;
}

void TMyPlusMemoU::ClearUndo()
{
    document()->clearUndoRedoStacks();
}

void TMyPlusMemoU::SetHighlightColours(const QColor &text, const QColor &background)
{
    m_hlText = text;
    m_hlBack = background;
    // The selection keeps its colours when the editor loses the focus.
    QPalette pal = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, background);
        pal.setColor(g, QPalette::HighlightedText, text);
    }
    setPalette(pal);
    if (m_word.second >= 0)
        HighlightWord(m_word.first, m_word.second);
}

void TMyPlusMemoU::HighlightWord(int start, int length)
{
    if (length < 0 || start < 0) {
        m_word = {-1, -1};
        setExtraSelections({});
        return;
    }
    const int size = TextSize();
    start = qMin(start, size);
    length = qMin(length, size - start);
    m_word = {start, length};
    if (m_loading && start + length > document()->characterCount() - 1)
        return; // shown when the text is in
    QTextEdit::ExtraSelection sel;
    sel.cursor = QTextCursor(document());
    sel.cursor.setPosition(start);
    sel.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    sel.format.setBackground(m_hlBack);
    sel.format.setForeground(m_hlText);
    setExtraSelections({sel});
}

void TMyPlusMemoU::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Tab) && e->modifiers() == Qt::ShiftModifier) {
        if (OnShiftTab)
            OnShiftTab();
        e->accept();
        return;
    }
    // Shift+F10 opens the context menu at the caret, as the Menu key does.
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier && contextMenuPolicy() == Qt::CustomContextMenu) {
        Q_EMIT customContextMenuRequested(cursorRect().center());
        e->accept();
        return;
    }
    // Tab is typed into the text; Ctrl+Tab and Ctrl+Shift+Tab leave it, forwards and back.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        QWidget::focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier) && e->key() == Qt::Key_Tab);
        e->accept();
        return;
    }
    // A text that cannot be changed (one being read) keeps Tab too: it never sends the
    // typing that follows into another field.
    if (e->key() == Qt::Key_Tab && e->modifiers() == Qt::NoModifier && isReadOnly()) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

// Tab belongs to the text, also while it is read-only; the focus leaves by Ctrl+Tab.
bool TMyPlusMemoU::focusNextPrevChild(bool) { return false; }

void TMyPlusMemoU::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    if (OnEnter)
        OnEnter();
}

void TMyPlusMemoU::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    if (OnResize)
        OnResize();
}

// ---- article -----------------------------------------------------------------------------

namespace {

// The text as an editor gives it back: CR LF, CR and paragraph separators become LF.
QString paragraphsEndInLf(QString text)
{
    if (text.contains(u'\r'))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace

// The layout comes with the editor: tens of thousands of articles without editors post no
// layout events.
TMemoEntry::TMemoEntry(QWidget *owner) : QFrame(owner), m_wrapper(std::make_unique<TMemoWrapper>()) {}

TMyPlusMemoU *TMemoEntry::Editor() const
{
    return m_wrapper->Memo ? m_wrapper->Memo : const_cast<TMemoEntry *>(this)->makeEditor();
}

TMyPlusMemoU *TMemoEntry::makeEditor()
{
    if (!layout())
        (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
    auto *editor = new TMyPlusMemoU(this);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, editor);
    m_wrapper->Memo = editor;
    editor->OnShiftTab = [this] {
        if (m_wrapper->OnShiftTab)
            m_wrapper->OnShiftTab();
    };
    editor->OnResize = [editor] {
        const int lines = editor->VisibleLineCount();
        editor->HalfPage = lines / 2;
    };
    if (m_colour.isValid()) {
        QPalette pal = editor->palette();
        pal.setColor(QPalette::Base, m_colour);
        editor->setPalette(pal);
    }
    editor->setReadOnly(ReadOnly);
    if (!m_text.isEmpty()) {
        editor->SetText(std::exchange(m_text, QString()));
        editor->ClearUndo();
    }
    // In place at once, also in an article already on screen.
    editor->setVisible(!(m_filePart && m_filePart->isVisible()));
    layout()->activate();
    if (OnEditorMade)
        OnEditorMade(this);
    return editor;
}

bool TMemoEntry::ReleaseEditor()
{
    TMyPlusMemoU *editor = m_wrapper->Memo;
    if (!editor || editor->Loading() || (m_filePart && m_filePart->isVisible()))
        return false;
    m_text = editor->Text();
    m_colour = editor->palette().color(QPalette::Base);
    m_wrapper->Memo = nullptr;
    editor->hide();
    editor->deleteLater();
    return true;
}

QString TMemoEntry::Text() const { return m_wrapper->Memo ? m_wrapper->Memo->Text() : m_text; }

QString TMemoEntry::RawText() const
{
    if (m_wrapper->Memo)
        return m_wrapper->Memo->RawText();
    QString raw = m_text;
    raw.replace(u'\n', QChar::ParagraphSeparator);
    return raw;
}

int TMemoEntry::LineCount() const
{
    return m_wrapper->Memo ? m_wrapper->Memo->LineCount() : int(m_text.count(u'\n')) + 1;
}

TMemoEntry::~TMemoEntry() = default;

void TMemoEntry::ShowFilePart(const QString &part, int start, int length)
{
    if (!m_filePart) {
        m_filePart = new TMyPlusMemoU(this);
        m_filePart->setReadOnly(true);
        m_filePart->setObjectName(QStringLiteral("FilePart"));
        m_filePart->setFont(Editor()->font());
        m_filePart->setPalette(Editor()->palette());
        const QPair<QColor, QColor> colours = Editor()->HighlightColours();
        m_filePart->SetHighlightColours(colours.first, colours.second);
        layout()->addWidget(m_filePart);
    }
    m_filePart->setAccessibleName(tr("The part of %1 being read").arg(QFileInfo(ExternalFileName).fileName()));
    // The same piece comes with every word of it: it is set once, not compared each time.
    if (!m_shownPart.isSharedWith(part)) {
        m_shownPart = part;
        m_filePart->setPlainText(part);
    }
    start = qBound(0, start, int(part.size()));
    if (length < 1) {
        length = 0;
        while (start + length < part.size() && !part[start + length].isSpace())
            ++length;
    }
    if (Editor()->isVisible() || !m_filePart->isVisible()) {
        Editor()->hide();
        m_filePart->show();
    }
    m_filePart->HighlightWord(start, length);
    QTextCursor c(m_filePart->document());
    c.setPosition(start);
    m_filePart->setTextCursor(c);
    m_filePart->ensureCursorVisible();
}

void TMemoEntry::HideFilePart()
{
    if (!m_filePart || m_filePart->isHidden())
        return;
    m_filePart->HighlightWord(-1, -1);
    m_filePart->hide();
    m_shownPart.clear();
    Editor()->show();
}

QString TMemoEntry::MakeTitle(const QString &text, int length) { return MakeTitle(text, length, switchMaxTitleLength()); }

QString TMemoEntry::MakeTitle(const QString &text, int length, int maxTitleLength)
{
    int limit = maxTitleLength;
    if (limit == -1)
        limit = length;
    else if (limit < length)
        limit = length + 15;
    QString out;
    int count = 0;
    qsizetype i = 0;
    bool lastWasSpace = false;
    bool stoppedByCount = false;
    for (; i < text.size(); ++i) {
        if (length >= 0 && count >= length) {
            stoppedByCount = true;
            break;
        }
        const QChar c = text[i];
        if (c.category() == QChar::Other_Control)
            continue;
        // Runs of whitespace collapse, counting file-name characters written as spaces.
        if (c.isSpace() && lastWasSpace)
            continue;
        const QChar written = isFileNameChar(c) ? QChar(u' ') : c;
        lastWasSpace = written.isSpace();
        out += written;
        ++count;
    }
    if (stoppedByCount && limit >= 0) {
        // Finish the word that was cut, up to the limit.
        for (; i < text.size() && i + 1 <= limit; ++i) {
            const QChar c = text[i];
            if (c.category() == QChar::Other_Control)
                continue;
            if (c.isSpace() || c.isPunct())
                break;
            out += isFileNameChar(c) ? QChar(u' ') : c;
        }
    }
    qsizetype a = 0, b = out.size();
    auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (a < b && blank(out[a]))
        ++a;
    while (b > a && blank(out[b - 1]))
        --b;
    return out.mid(a, b - a);
}

void TMemoEntry::NumberTitle(int n)
{
    Title.clear();
    if (n <= 0 && trimmedLength() == 0)
        return;
    Title = switchTitleFormat();
    const qsizetype at = Title.indexOf(QLatin1String("{{number}}"));
    if (at >= 0) {
        Title.remove(at, 10);
        Title += QString::number(n);
    }
}

void TMemoEntry::TitleFromText(int length)
{
    // A title needs only the start of the text: read that much from the
    // editor instead of copying a long article whole.
    if (length < 0) {
        Title = MakeTitle(Text(), length);
        return;
    }
    const int want = qMax(length * 8, switchMaxTitleLength() + 64) + 256;
    if (!HasEditor()) {
        Title = MakeTitle(m_text.left(want), length);
        return;
    }
    const QTextDocument *doc = Editor()->document();
    const int take = qMin(Editor()->TextSize(), want);
    QString start(take, Qt::Uninitialized);
    for (int i = 0; i < take; ++i) {
        const QChar c = doc->characterAt(i);
        start[i] = c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
    }
    Title = MakeTitle(start, length);
}

void TMemoEntry::TitleFromGiven(const QString &text, int length)
{
    if (switchTitleFormat().isEmpty())
        Title = MakeTitle(text, length);
}

void TMemoEntry::SetColor(const QColor &colour)
{
    if (!HasEditor()) {
        m_colour = colour;
        return;
    }
    try {
        QPalette pal = Editor()->palette();
        pal.setColor(QPalette::Base, colour);
        Editor()->setPalette(pal);
    } catch (...) {
        UtilsClass::LogMessage("TMemoEntry: SetColor failed");
    }
}

void TMemoEntry::CaretToStart()
{
    Editor()->SetSelStart(0);
    Editor()->SetCaretColumn(0);
    Editor()->ScrollInView();
}

void TMemoEntry::CaretToEnd()
{
    Editor()->SetSelStart(trimmedLength());
    Editor()->ScrollInView();
}

bool TMemoEntry::AtEnd() const { return Editor()->SelStart() >= trimmedLength(); }

void TMemoEntry::SetReadOnly(bool flag)
{
    ReadOnly = flag;
    if (HasEditor())
        Editor()->setReadOnly(flag);
}

int TMemoEntry::trimmedLength() const
{
    // The trimmed text's length without copying a long text.
    if (!HasEditor())
        return int(QStringView(m_text).trimmed().size());
    const QTextDocument *doc = Editor()->document();
    const int size = Editor()->TextSize();
    int a = 0, b = size;
    while (a < b && doc->characterAt(a).isSpace())
        ++a;
    while (b > a && doc->characterAt(b - 1).isSpace())
        --b;
    return b - a;
}

int TMemoEntry::TextLength() const
{
    if (trimmedLength() == 0)
        return 0;
    return HasEditor() ? Editor()->TextSize() : int(m_text.size());
}

int TMemoEntry::CountOccurrences(const QString &s) const
{
    if (s.isEmpty())
        return 0;
    const QString text = Text();
    int n = 0;
    for (qsizetype at = text.indexOf(s); at >= 0; at = text.indexOf(s, at + s.size()))
        ++n;
    return n;
}

void TMemoEntry::AppendText(const QString &s)
{
    if (!HasEditor()) {
        m_text += paragraphsEndInLf(s);
        return;
    }
    QTextCursor c(Editor()->document());
    c.movePosition(QTextCursor::End);
    c.insertText(s);
}

bool TMemoEntry::ContainsText(const QString &s, bool caseSensitive) const
{
    if (!ExternalFileName.isEmpty())
        return false;
    return Text().contains(s, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TMemoEntry::SetText(const QString &text)
{
    if (HasEditor()) {
        Editor()->SetText(text);
        return;
    }
    // Kept as the editor would give it back: every paragraph end an LF.
    m_text = paragraphsEndInLf(text);
}

bool TMemoEntry::LoadFromFile(const QString &path)
{
    try {
        SetText(TFileUtils::LoadArticleText(path));
        return true;
    } catch (const Exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("MemoEntry LoadFromFile Exception: ") + e.Message());
        throw;
    }
}

void TMemoEntry::ScrollToText(bool backward, const QString &s)
{
    const QString text = Text();
    const int caret = Editor()->SelStart();
    qsizetype found;
    if (!backward) {
        found = text.indexOf(s, caret + 1);
        if (found < 0)
            throw EScrollTextNotFound(s + QStringLiteral(" not found"));
    } else {
        const qsizetype current = caret > 0 ? text.lastIndexOf(s, caret - 1) : -1;
        if (current < 0)
            throw EScrollTextNotFound(s + QStringLiteral(" not found"));
        found = current > 0 ? text.lastIndexOf(s, current - 1) : -1;
        if (found < 0)
            throw ETopOfArticleReached(QStringLiteral("Reached top of Article"));
    }
    Editor()->SetSelStart(int(found));
    Editor()->SetCaretColumn(0);
}

QPair<int, int> TMemoEntry::LocateUnit(const QString &text, int position, Direction direction, Unit unit)
{
    const int n = int(text.size());
    auto inD = [](QChar c) { return c == u'\n' || c == u'\r' || QStringView(u" !\"'(),-.;?").contains(c); };
    auto inA = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    auto inL = [](QChar c) { return c == u'\n' || c == u'\r'; };
    auto inAD = [&](QChar c) { return inA(c) || inD(c); };
    using Pred = std::function<bool(QChar)>;
    auto at = [&](int p) { return p >= 0 && p < n ? text[p] : QChar(); };
    auto next = [&](int p, const Pred &set) {
        for (int i = p + 1; i < n; ++i)
            if (set(text[i]))
                return i;
        return -1;
    };
    auto prev = [&](int p, const Pred &set) {
        for (int i = qMin(p, n) - 1; i >= 0; --i)
            if (set(text[i]))
                return inL(text[i]) ? i - 1 : i;
        return -1;
    };
    const QPair<int, int> none{-1, -1};
    if (position < 0 || position > n)
        return none;
    if (unit == Letter) {
        const bool d = inD(at(position));
        const int off = direction == Next ? (d ? next(position, inA) : next(position, inAD))
                                          : (d ? prev(position, inA) : prev(position, inAD));
        return off < 0 ? none : QPair<int, int>{off, 1};
    }
    const Pred S = unit == Word ? Pred(inD) : Pred(inL);
    if (direction == Next) {
        int off = S(at(position)) ? position : next(position, S);
        if (off < 0)
            return none;
        off = next(off, inA);
        if (off < 0)
            return none;
        const int end = next(off, S);
        if (end < 0)
            return off < n ? QPair<int, int>{off, n - off} : none;
        return {off, end - off};
    }
    const int p = !S(at(position)) ? prev(position, S) : position;
    if (p < 0)
        return none;
    int off = prev(p, inA);
    if (off < 0)
        return none;
    const int before = prev(off, S);
    if (before < 0) {
        if (off > 0)
            off = 0;
        else
            return none;
    } else {
        off = next(before, inA);
        if (off < 0)
            return none;
    }
    const int end = next(off, S);
    return end < 0 ? none : QPair<int, int>{off, end - off};
}

QPair<int, int> TMemoEntry::LocateUnit(int position, Direction direction, Unit unit) const
{
    return LocateUnit(Text(), position, direction, unit);
}

void TMemoEntry::CentreLineOf(int position)
{
    TMyPlusMemoU *m = Editor();
    if (m->HalfPage == 0)
        m->HalfPage = m->VisibleLineCount() / 2;
    const int line = m->LineOfPosition(position);
    if (m->HalfPage > 0 && line >= m->HalfPage && m->ScreenLineCount() - line >= m->HalfPage) {
        m->SetTopLine(line - m->HalfPage);
        return;
    }
    // Near the top or the end the line is only kept in view.
    const int top = m->verticalScrollBar()->value();
    const int visible = qMax(1, m->VisibleLineCount());
    if (line < top)
        m->SetTopLine(line);
    else if (line >= top + visible)
        m->SetTopLine(line - visible + 1);
}

void TMemoEntry::CentreCaretLine()
{
    TMyPlusMemoU *m = Editor();
    if (m->HalfPage == 0)
        m->HalfPage = m->VisibleLineCount() / 2;
    const int caretLine = m->CaretLine();
    if (m->HalfPage <= 0 || m->ScreenLineCount() - caretLine < m->HalfPage)
        return;
    if (caretLine < m->HalfPage)
        m->ScrollInView();
    else
        m->SetTopLine(caretLine - m->HalfPage);
}
