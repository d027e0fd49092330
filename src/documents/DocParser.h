#pragma once
// The document readers' common base: a reader turns one document into plain text,
// written to a file (SaveAsText) or handed over as it is read (ReadParagraphs). The
// factory picks the reader by the file's extension.

#include "platform/os/Exception.h"

#include <QString>

#include <functional>
#include <memory>

LECTAVOX_DECLARE_EXCEPTION(EDocumentError, Exception)
LECTAVOX_DECLARE_EXCEPTION(EUnsupportedDocumentExtension, EDocumentError)
// The PDF forbids text extraction.
LECTAVOX_DECLARE_EXCEPTION(EPermissionsException, EDocumentError)

// Receives the text of a document as ReadParagraphs delivers it (the article's editor).
class TDocTextOwner {
public:
    virtual ~TDocTextOwner() = default;
    virtual void AddDocumentText(const QString &text) = 0;
};

class TDocParser {
public:
    TDocParser();
    virtual ~TDocParser();
    TDocParser(const TDocParser &) = delete;
    TDocParser &operator=(const TDocParser &) = delete;

    TDocTextOwner *Owner = nullptr;
    std::function<void(TDocParser *, const QString &)> OnText;
    QString FileName;
    // 1 asks the PDF reader for UTF-16 output (FF FE); every other reader writes UTF-8.
    int UnicodePdf = 0;
    // Asked now and then during long work (an extractor running): true ends it with
    // EDocumentCancelled.
    std::function<bool()> Cancelled;

    // Hands the text to Owner and OnText without writing a file (Word: one paragraph at a
    // time; HTML: the whole text); the other readers do nothing.
    virtual void ReadParagraphs();
    // Writes the document's plain text to `output` (UTF-8 without a mark, LF line ends),
    // whole or not at all.
    virtual void SaveAsText(const QString &output);
    // The document's plain text, as SaveAsText writes it.
    QString ExtractText();

    // The reader for a file by its lower-cased extension; none for a plain text (".txt",
    // ".text" or no extension: the caller reads the file itself). Raises
    // EUnsupportedDocumentExtension for an extension no reader takes.
    static std::unique_ptr<TDocParser> CreateDocParser(const QString &fileName);
    // The plain text of any supported file: a document through its reader, a text file (or
    // a file without an extension) as an article holds it.
    static QString DocumentText(const QString &fileName, const std::function<bool()> &cancelled = {});
    // True when CreateDocParser takes `fileName`.
    static bool IsSupported(const QString &fileName);
    // True when `fileName` is a document whose text a reader extracts (not a plain text file).
    static bool IsDocument(const QString &fileName);
    // Raises EDocumentError ("file not found", "is a folder, not a document", "is not a
    // regular file …") unless `fileName` is a regular file.
    static void CheckInput(const QString &fileName);
    // The text without control characters (C0, DEL, C1): what the paragraph reader hands on.
    static QString KeepPrintable(const QString &text);
    // Writes `text` to `output` as UTF-8 with LF line ends, atomically; raises EDocumentError.
    static void WriteText(const QString &output, const QString &text);

    // Unpacked documents (zip members, extractor output) larger than this are refused.
    static constexpr qint64 kMaxUnpackedBytes = 256LL * 1024 * 1024;

protected:
    // The text of FileName (the reader's work).
    virtual QString text() = 0;
    // Writes a finished text for SaveAsText (UTF-8 through WriteText).
    virtual void writeTo(const QString &output, const QString &text);
    // Hands one piece of text to Owner and OnText.
    void deliver(const QString &piece);
    // Raises EDocumentCancelled when Cancelled says so.
    void checkCancelled() const;
    // The whole file, refused beyond kMaxUnpackedBytes; raises EDocumentError.
    QByteArray readFile() const;
};

LECTAVOX_DECLARE_EXCEPTION(EDocumentCancelled, EDocumentError)

class ZipArchive;

// Word documents, decided by content: .docx and .odt (zip) read here, RTF by the RTF
// reader, the old binary .doc through antiword.
class TWordDocParser : public TDocParser {
public:
    // Both Word forms (.doc and .docx) are offered by the open dialogs.
    static bool IsWord2007();
    void ReadParagraphs() override;

    // The text of a .docx main part (word/document.xml) or an .odt content.xml, paragraphs
    // ending with a line feed.
    static QString DocxText(const QByteArray &xml);
    static QString OdtText(const QByteArray &xml);
    // The text of a zip package: a .docx by its main part, or an OpenDocument text.
    static QString PackageText(const ZipArchive &zip, const QString &name);

protected:
    QString text() override;
};

// PDF through poppler's pdftotext, found on the PATH.
class TPDFDocParser : public TDocParser {
public:
    // Raises EDocumentError "PDFToText utility not found" when pdftotext is not installed.
    TPDFDocParser();
    // How long the extractor may run before it is stopped and the run reported.
    int TimeoutMs = 300000;
    // The most text the extractor may give; past it, it is stopped and the run reported.
    qint64 MaxTextBytes = kMaxUnpackedBytes;

protected:
    QString text() override;
    void writeTo(const QString &output, const QString &text) override;

private:
    QString m_extractor;
};

// EPUB books: the spine's documents in reading order, each through the HTML reader,
// joined with a blank line.
class TEpubDocParser : public TDocParser {
public:
    static QString BookText(const ZipArchive &book, const QString &name);

protected:
    QString text() override;
};
