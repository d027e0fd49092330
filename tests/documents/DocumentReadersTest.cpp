// The document readers on real office-suite documents (tests/fixtures/documents, made by
// scripts/make-document-fixtures), on hostile archives and with extractors that fail.

#include "TestSupport.h"

#include "documents/DocParser.h"
#include "documents/FileOpenFilterHelper.h"
#include "documents/HtmlDocParser.h"
#include "documents/RtfReader.h"
#include "documents/ZipArchive.h"
#include "platform/os/OsServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <zip.h>

#include "EpubParts.h"

namespace {

QStringList words(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString sourceText() { return QString::fromUtf8(testsupport::readFile(testsupport::fixture("documents/source.txt"))); }

// Writes a zip archive of the given members (name, bytes).
void writeZip(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &members)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, bytes] : members) {
        zip_source_t *s = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// A folder with a stand-in pdftotext put first on the PATH for the test's length.
class FakeExtractor {
public:
    explicit FakeExtractor(const QByteArray &script) : m_path(qgetenv("PATH"))
    {
        const QString program = m_dir.filePath(QStringLiteral("pdftotext"));
        testsupport::writeFile(program, "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_path);
    }
    ~FakeExtractor() { qputenv("PATH", m_path); }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

QStringList workFilesLeft()
{
    return QDir(os::tempFolder()).entryList({QStringLiteral("PDF-*")}, QDir::Files);
}

} // namespace

TEST(DocumentReaders, OfficeDocumentsGiveTheirWordsInOrder)
{
    const QStringList expected = words(sourceText());
    ASSERT_GT(expected.size(), 100);
    ASSERT_TRUE(expected.contains(QStringLiteral("Ελευθεριά")));
    for (const char *name : {"sample.doc", "sample.docx", "sample.odt", "sample.rtf", "sample.html", "sample.epub", "sample.pdf"}) {
        const QString path = testsupport::fixture((std::string("documents/") + name).c_str());
        QString text;
        try {
            text = TDocParser::DocumentText(path);
        } catch (const std::exception &e) {
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        EXPECT_EQ(words(text), expected) << name;
    }
}

TEST(DocumentReaders, TheFactoryChoosesByExtension)
{
    const struct {
        const char *file;
        const char *reader; // empty: none; "!": refused
    } cases[] = {
        {"report.DOCX", "TWordDocParser"}, {"old.doc", "TWordDocParser"}, {"book.odt", "TWordDocParser"},
        {"note.Rtf", "TRTFDocParser"},     {"page.htm", "THTMLDocParser"}, {"page.HTML", "THTMLDocParser"},
        {"novel.epub", "TEpubDocParser"},  {"scan.pdf", "TPDFDocParser"},  {"notes.txt", ""},
        {"notes.text", ""},                {"README", ""},
        {"page.xhtml", "!"},               {"archive.tar.gz", "!"},
    };
    for (const auto &c : cases) {
        const QString file = QStringLiteral("/somewhere/") + QLatin1String(c.file);
        if (c.reader == std::string("!")) {
            try {
                TDocParser::CreateDocParser(file);
                ADD_FAILURE() << c.file << " was accepted";
            } catch (const EUnsupportedDocumentExtension &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Document extension .%1 is not supported").arg(QFileInfo(file).suffix()));
            }
            EXPECT_FALSE(TDocParser::IsSupported(file)) << c.file;
            continue;
        }
        const auto parser = TDocParser::CreateDocParser(file);
        EXPECT_TRUE(TDocParser::IsSupported(file)) << c.file;
        if (!*c.reader) {
            EXPECT_EQ(parser, nullptr) << c.file;
            continue;
        }
        ASSERT_NE(parser, nullptr) << c.file;
        EXPECT_EQ(parser->FileName, file);
        const char *actual = dynamic_cast<TWordDocParser *>(parser.get())   ? "TWordDocParser"
                             : dynamic_cast<TRTFDocParser *>(parser.get())  ? "TRTFDocParser"
                             : dynamic_cast<THTMLDocParser *>(parser.get()) ? "THTMLDocParser"
                             : dynamic_cast<TEpubDocParser *>(parser.get()) ? "TEpubDocParser"
                             : dynamic_cast<TPDFDocParser *>(parser.get())  ? "TPDFDocParser"
                                                                            : "?";
        EXPECT_STREQ(actual, c.reader) << c.file;
    }
    EXPECT_TRUE(TWordDocParser::IsWord2007());

    // A "text" file whose content is plainly another document is read as that document.
    QTemporaryDir dir;
    for (const char *name : {"sample.pdf", "sample.rtf", "sample.docx", "sample.odt", "sample.epub", "sample.doc"}) {
        const QString renamed = dir.filePath(QStringLiteral("renamed.txt"));
        QFile::remove(renamed);
        ASSERT_TRUE(QFile::copy(testsupport::fixture(QByteArray(QByteArray("documents/") + name).constData()), renamed));
        EXPECT_EQ(TDocParser::DocumentText(renamed).simplified(),
                  TDocParser::DocumentText(testsupport::fixture(QByteArray(QByteArray("documents/") + name).constData())).simplified())
            << name;
    }
}

TEST(DocumentReaders, WordDocumentsAreReadByContent)
{
    // A Word-named file holding RTF, a .docx that is really an OpenDocument text, a .doc
    // that is a .docx: each read by what it holds. Anything else is refused, by name.
    QTemporaryDir dir;
    const struct {
        const char *source, *as;
    } cases[] = {{"sample.rtf", "letter.doc"}, {"sample.odt", "letter.docx"}, {"sample.docx", "letter2.doc"},
                 {"sample.doc", "letter3.docx"}};
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.as));
        QFile::copy(testsupport::fixture((std::string("documents/") + c.source).c_str()), path);
        EXPECT_EQ(words(TDocParser::DocumentText(path)), words(sourceText())) << c.source << " as " << c.as;
    }
    for (const auto &[content, message] : std::vector<std::pair<QByteArray, QString>>{
             {"<html>not Word</html>", QStringLiteral("is no Word document")},
             {"", QStringLiteral("is empty")},
             {"PK\x03\x04 and then nothing", QStringLiteral("cannot be read as a zip archive")}}) {
        const QString path = dir.filePath(QStringLiteral("odd.docx"));
        testsupport::writeFile(path, content);
        try {
            TDocParser::DocumentText(path);
            ADD_FAILURE() << content.constData() << " was read";
        } catch (const EDocumentError &e) {
            EXPECT_TRUE(e.Message().contains(message)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        }
    }
}

TEST(DocumentReaders, WordXmlTextRules)
{
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    const struct {
        QByteArray body;
        const char *text;
    } docx[] = {
        {"<w:p><w:r><w:t>one</w:t></w:r><w:r><w:t xml:space=\"preserve\"> two</w:t></w:r></w:p><w:p><w:r><w:t>3</w:t></w:r></w:p>",
         "one two\n3\n"},
        {"<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:noBreakHyphen/><w:t>d</w:t></w:r></w:p>", "a\tb\nc-d\n"},
        // Deleted text and field codes are not read; the field's result is.
        {"<w:p><w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:r><w:instrText>PAGE</w:instrText></w:r>"
         "<w:r><w:t>kept</w:t></w:r></w:p>",
         "kept\n"},
        {"<w:p><w:moveFrom><w:r><w:t>moved </w:t></w:r></w:moveFrom><w:r><w:t>stays </w:t></w:r>"
         "<w:moveTo><w:r><w:t>moved</w:t></w:r></w:moveTo></w:p>",
         "stays moved\n"},
        // A text box comes in two forms; it is read once.
        {"<w:p><w:r><w:t>x</w:t></w:r><mc:AlternateContent><mc:Choice><w:p><w:r><w:t>box</w:t></w:r></w:p></mc:Choice>"
         "<mc:Fallback><w:p><w:r><w:t>box</w:t></w:r></w:p></mc:Fallback></mc:AlternateContent></w:p>",
         "xbox\n\n"},
        {"<w:p><w:r><w:t>&#x3b1;&amp;&lt;</w:t></w:r></w:p>", "\u03b1&<\n"},
        // Tab stops of a paragraph are settings; only a tab in a run is a tab.
        {"<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/><w:tab w:val=\"right\" w:pos=\"9000\"/></w:tabs></w:pPr>"
         "<w:r><w:t>Alpha</w:t><w:tab/><w:t>1</w:t></w:r></w:p>",
         "Alpha\t1\n"},
    };
    for (const auto &c : docx)
        EXPECT_EQ(TWordDocParser::DocxText("<w:document " + w + "><w:body>" + c.body + "</w:body></w:document>"),
                  QString::fromUtf8(c.text))
            << c.body.constData();
    EXPECT_THROW(TWordDocParser::DocxText("<w:document " + w + "><w:body><w:p>"), EDocumentError);

    const QByteArray odf = "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>";
    const struct {
        QByteArray body;
        const char *text;
    } odt[] = {
        {"<text:h>Title</text:h>\n  <text:p>one<text:s text:c=\"3\"/>two<text:tab/>x<text:line-break/>y</text:p>",
         "Title\none two\tx\ny\n"},
        {"<text:p>a" + QByteArray("<text:s text:c=\"1000\"/>").repeated(1000) + " b</text:p>", "a b\n"}, // not a million blanks
        {"<text:p>a\n   b <text:span>c</text:span></text:p>", "a b c\n"},
        {"<text:p>word<text:note><text:note-body><text:p>a note</text:p></text:note-body></text:note> goes on</text:p>",
         "word goes on\n"},
        {"<text:tracked-changes><text:changed-region><text:p>deleted</text:p></text:changed-region></text:tracked-changes>"
         "<text:p>kept</text:p>",
         "kept\n"},
    };
    for (const auto &c : odt)
        EXPECT_EQ(TWordDocParser::OdtText(odf + c.body + "</office:text></office:body></office:document-content>"),
                  QString::fromUtf8(c.text))
            << c.body.constData();
}

// Small files shaped to make a reader's memory grow far past their size: a tag of millions
// of attributes, an ODT text of runs of thousands of blanks. The process's peak memory while
// reading stays within a small multiple of the input.
TEST(DocumentReaders, HostileShapesKeepMemoryBounded)
{
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("attributes.html"));
    testsupport::writeFile(html, "<html><body><p " + QByteArray("a=b ").repeated(2'000'000) + ">Some text.</p></body></html>");
    const QString odt = dir.filePath(QStringLiteral("blanks.odt"));
    const QByteArray content = "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                               "<text:p>Some" +
                               QByteArray("<text:s text:c=\"1000\"/>").repeated(200'000) +
                               "text.</text:p></office:text></office:body></office:document-content>";
    writeZip(odt, {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content}});
    const struct {
        QString path;
        qint64 inputBytes; // what the reader takes in: the file, or the unpacked document
    } cases[] = {{html, QFileInfo(html).size()}, {odt, content.size()}};
    for (const auto &c : cases) {
        testsupport::resetPeakMemory();
        const qint64 start = testsupport::peakMemory();
        QString text;
        try {
            text = TDocParser::DocumentText(c.path);
        } catch (const std::exception &e) {
            ADD_FAILURE() << c.path.toStdString() << ": " << e.what();
        }
        const qint64 growth = testsupport::peakMemory() - start;
        EXPECT_EQ(words(text), QStringList({QStringLiteral("Some"), QStringLiteral("text")})) << c.path.toStdString();
        EXPECT_LT(growth, 16 * c.inputBytes) << c.path.toStdString() << ": " << growth / 1000000 << " MB for "
                                             << c.inputBytes / 1000000 << " MB";
    }
}

TEST(DocumentReaders, HostileArchivesEndWithAClearMessage)
{
    QTemporaryDir dir;
    const QByteArray docx = testsupport::readFile(testsupport::fixture("documents/sample.docx"));
    const QByteArray epub = testsupport::readFile(testsupport::fixture("documents/sample.epub"));
    const struct {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"half.docx", docx.left(docx.size() / 2), "cannot be read as a zip archive"},
        {"half.epub", epub.left(epub.size() / 2), "cannot be read as a zip archive"},
        {"bomb.docx", testsupport::readFile(testsupport::fixture("documents/bomb.docx")), "unpacks to more than 256 MB"},
        // The same bomb with its headers claiming 1000 bytes.
        {"liar.docx", testsupport::readFile(testsupport::fixture("documents/bomb-lying-size.docx")), "unpacks to more than 256 MB"},
        {"book.epub", "plain text", "cannot be read as a zip archive"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        testsupport::writeFile(path, c.bytes);
        try {
            TDocParser::DocumentText(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const EDocumentError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << c.name << ": " << e.Message().toStdString();
        }
    }
    // A member whose bytes do not match its checksum is reported, not read as text.
    QByteArray damaged = docx;
    const qsizetype at = damaged.indexOf("word/document.xml");
    ASSERT_GT(at, 0);
    for (qsizetype i = at + 40; i < at + 200 && i < damaged.size(); ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x55);
    testsupport::writeFile(dir.filePath(QStringLiteral("damaged.docx")), damaged);
    EXPECT_THROW(TDocParser::DocumentText(dir.filePath(QStringLiteral("damaged.docx"))), EDocumentError);
}

TEST(DocumentReaders, EpubFollowsTheSpine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.epub"));
    const QByteArray page = "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>%1</p></body></html>";
    writeZip(path, {{"mimetype", "application/epub+zip"},
                    {"META-INF/container.xml",
                     "<container><rootfiles><rootfile full-path=\"OPS/pkg.opf\" media-type=\"application/oebps-package+xml\"/>"
                     "</rootfiles></container>"},
                    {"OPS/pkg.opf",
                     "<package><manifest><item id=\"a\" href=\"text/first%20part.xhtml\" media-type=\"application/xhtml+xml\"/>"
                     "<item id=\"b\" href=\"text/second.xhtml#start\" media-type=\"application/xhtml+xml\"/>"
                     "<item id=\"c\" href=\"../../etc/passwd\" media-type=\"application/xhtml+xml\"/>"
                     "<item id=\"img\" href=\"cover.png\" media-type=\"image/png\"/></manifest>"
                     "<spine><itemref idref=\"b\"/><itemref idref=\"img\"/><itemref idref=\"c\"/><itemref idref=\"a\"/>"
                     "<itemref idref=\"missing\"/></spine></package>"},
                    {"OPS/text/first part.xhtml", QByteArray(page).replace("%1", "Chapter &#8220;one&#8221;")},
                    {"OPS/text/second.xhtml", QByteArray(page).replace("%1", "Prologue \xCE\xB1")},
                    {"OPS/cover.png", "\x89PNG"}});
    EXPECT_EQ(TDocParser::DocumentText(path), QStringLiteral("Prologue \u03b1\n\nChapter \u201cone\u201d"));

    // A chapter's title that its heading repeats is read once; list items are lines of their own.
    writeZip(path, {{"META-INF/container.xml", "<container><rootfiles><rootfile full-path=\"p.opf\"/></rootfiles></container>"},
                    {"p.opf", "<package><manifest><item id=\"a\" href=\"c2.xhtml\" media-type=\"application/xhtml+xml\"/>"
                              "</manifest><spine><itemref idref=\"a\"/></spine></package>"},
                    {"c2.xhtml", "<html><head><title>Chapter 2</title></head><body><h1>Chapter 2</h1>"
                                 "<ul><li>First item</li><li>Second item</li></ul></body></html>"}});
    EXPECT_EQ(TDocParser::DocumentText(path), QStringLiteral("Chapter 2\r\nFirst item\r\nSecond item"));

    // A spine that names a document the archive lacks.
    writeZip(path, {{"META-INF/container.xml", "<container><rootfiles><rootfile full-path=\"p.opf\"/></rootfiles></container>"},
                    {"p.opf", "<package><manifest><item id=\"a\" href=\"gone.xhtml\" media-type=\"application/xhtml+xml\"/>"
                              "</manifest><spine><itemref idref=\"a\"/></spine></package>"}});
    EXPECT_THROW(TDocParser::DocumentText(path), EDocumentError);
    writeZip(path, {{"mimetype", "application/epub+zip"}});
    EXPECT_THROW(TDocParser::DocumentText(path), EDocumentError);
}

TEST(DocumentReaders, PdfThroughTheExtractor)
{
    QTemporaryDir dir;
    const QString pdf = testsupport::fixture("documents/sample.pdf");
    // The Unicode form: FF FE and UTF-16LE; the default: UTF-8 without a mark.
    auto parser = TDocParser::CreateDocParser(pdf);
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    parser->UnicodePdf = 1;
    parser->SaveAsText(out);
    const QByteArray utf16 = testsupport::readFile(out);
    ASSERT_TRUE(utf16.startsWith("\xFF\xFE"));
    const QString decoded = QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16.constData() + 2), (utf16.size() - 2) / 2);
    EXPECT_EQ(words(decoded), words(sourceText()));
    parser->UnicodePdf = 0;
    parser->SaveAsText(out);
    EXPECT_EQ(words(QString::fromUtf8(testsupport::readFile(out))), words(sourceText()));
    EXPECT_EQ(workFilesLeft(), QStringList());
}

// A full temporary folder does not cut the text short: it never passes through a file there.
TEST(DocumentReaders, PdfTextWithAFullTemporaryFolder)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small"));
    if (!testsupport::mountSmallDisk(small, "64k"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    os::setTempParent(small);
    const QString temp = os::tempFolder();
    ASSERT_TRUE(temp.startsWith(small));
    {
        QFile fill(QDir(small).filePath(QStringLiteral("fill")));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (fill.write(QByteArray(4096, 'x')) > 0) {
        }
    }
    QString text;
    try {
        text = TDocParser::DocumentText(testsupport::fixture("documents/sample.pdf"));
    } catch (const EDocumentError &e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
    os::setTempParent(QString());
    testsupport::unmountSmallDisk(small);
    EXPECT_EQ(words(text), words(sourceText()));
}

TEST(DocumentReaders, PdfExtractorFailuresAreReportedAndCleanedUp)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("-odd \"name\" 'x'.pdf"));
    QFile::copy(testsupport::fixture("documents/sample.pdf"), pdf);
    const struct {
        QByteArray script;
        const char *message;
        bool permissions;
    } cases[] = {
        {"exit 1", "PDFToText: Error opening PDF Document", false},
        {"exit 2", "PDFToText: Error opening output text file", false},
        {"exit 3", "PDFToText: PDF Permissions Error", true},
        {"exit 99", "PDFToText: Unknown error", false},
        {"exit 7", "XPDFParseToFile: Unknown Error", false},
        {"kill -SEGV $$", "PDFToText: Unknown error (pdftotext crashed)", false},
        {"exec sleep 30", "PDFToText: pdftotext took longer than 0 seconds and was stopped", false},
        // Past the bound on the text, the extractor is stopped.
        {"head -c 3000000 /dev/zero | tr '\\0' a", "PDFToText: the document holds more than 1 MB of text, more than can be converted",
         false},
        // The text comes from standard output: an extractor that writes a file gives nothing.
        {"for a; do last=$a; done; [ \"$last\" = - ] && echo 'Through the pipe.'", nullptr, false},
        // The extractor sees the document's absolute path as one argument, never an option.
        {"for a; do last=$a; prev2=$prev; prev=$a; done; case \"$prev2\" in /*\\\"name\\\"*) exit 0;; *) exit 5;; esac",
         nullptr, false},
    };
    for (const auto &c : cases) {
        FakeExtractor fake(c.script);
        auto parser = TDocParser::CreateDocParser(pdf);
        static_cast<TPDFDocParser *>(parser.get())->TimeoutMs = 400;
        static_cast<TPDFDocParser *>(parser.get())->MaxTextBytes = 1 << 20;
        try {
            parser->SaveAsText(dir.filePath(QStringLiteral("out.txt")));
            EXPECT_EQ(c.message, nullptr) << c.script.constData() << " succeeded";
        } catch (const EPermissionsException &e) {
            EXPECT_TRUE(c.permissions) << c.script.constData();
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        } catch (const EDocumentError &e) {
            EXPECT_FALSE(c.permissions) << c.script.constData();
            ASSERT_NE(c.message, nullptr) << c.script.constData() << ": " << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
        EXPECT_EQ(workFilesLeft(), QStringList()) << c.script.constData();
    }
    // A cancel stops a running extractor at once.
    {
        FakeExtractor fake("exec sleep 30");
        auto parser = TDocParser::CreateDocParser(pdf);
        QElapsedTimer clock;
        clock.start();
        parser->Cancelled = [&] { return clock.elapsed() > 200; };
        EXPECT_THROW(parser->SaveAsText(dir.filePath(QStringLiteral("out.txt"))), EDocumentCancelled);
        EXPECT_EQ(workFilesLeft(), QStringList());
    }
    // Without the extractor the reader cannot be made.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8());
    try {
        TDocParser::CreateDocParser(pdf);
        ADD_FAILURE() << "a PDF reader without pdftotext";
    } catch (const EDocumentError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PDFToText utility not found"));
    }
    qputenv("PATH", path);
}

TEST(DocumentReaders, KeepPrintableAndParagraphs)
{
    const struct {
        const char16_t *in, *out;
    } cases[] = {{u"plain", u"plain"}, {u"a\tb\rc\x07", u"abc"}, {u"caf\u00e9 \u03b1\u2019", u"caf\u00e9 \u03b1\u2019"},
                 {u"x\x7f\u0085y", u"xy"}, {u"", u""}};
    for (const auto &c : cases)
        EXPECT_EQ(TDocParser::KeepPrintable(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));

    struct Memo : TDocTextOwner {
        QStringList lines;
        void AddDocumentText(const QString &text) override { lines << text; }
    } memo;
    TWordDocParser word;
    word.FileName = testsupport::fixture("documents/sample.docx");
    word.Owner = &memo;
    int handed = 0;
    word.OnText = [&](TDocParser *, const QString &) { ++handed; };
    word.ReadParagraphs();
    EXPECT_EQ(handed, memo.lines.size());
    EXPECT_EQ(memo.lines.first(), QStringLiteral("It is a truth universally acknowledged, that a single man in possession of a "
                                                 "good fortune, must be in want of a wife."));
    EXPECT_TRUE(memo.lines.contains(QStringLiteral("Mr. Bennet replied that he had not.")));
}

TEST(DocumentReaders, OpenDialogTypeList)
{
    TFileOpenFilterHelper helper(QStringLiteral("RTF files"));
    EXPECT_EQ(helper.AddSingleFilter(QStringLiteral("Text files"), QStringLiteral("*.txt"), QStringLiteral("*.TXT")), 1);
    EXPECT_EQ(helper.AddSingleFilter(QStringLiteral("Word files"), QStringLiteral("*.doc;*.docx"), QStringLiteral("*.DOC;*.DOCX")), 2);
    EXPECT_EQ(helper.AddSingleFilter(QStringLiteral("RTF files"), QStringLiteral("*.rtf"), QStringLiteral("*.RTF")), 3);
    EXPECT_EQ(helper.AddAllFilter(), 4);
    EXPECT_EQ(helper.Filter(), QStringLiteral("Text files (*.txt)|*.TXT|Word files (*.doc;*.docx)|*.DOC;*.DOCX|RTF files (*.rtf)|"
                                              "*.RTF|All files (*.txt, *.doc;*.docx, *.rtf)|*.TXT;*.DOC;*.DOCX;*.RTF"));
    EXPECT_EQ(helper.LastChosenIndex(), 3);
    EXPECT_EQ(helper.AllIndex(), 4);
    EXPECT_EQ(helper.FilterName(2), QStringLiteral("Word files"));
    EXPECT_EQ(helper.FilterName(5), QString());
    const QStringList qt = helper.NameFilters();
    ASSERT_EQ(qt.size(), 4);
    EXPECT_EQ(qt[1], QStringLiteral("Word files (*.doc *.DOC *.docx *.DOCX)"));
    EXPECT_EQ(helper.IndexOfNameFilter(qt[3]), 4);
    EXPECT_EQ(helper.IndexOfNameFilter(QStringLiteral("Other (*)")), 0);
}

// Inputs the fuzzers found interesting (tests/fixtures/documents/fuzz-*, kept by
// libFuzzer's corpus merge): each is read or refused with a document error.
TEST(DocumentReaders, FuzzFindingsAreReadOrRefused)
{
    const std::pair<const char *, std::function<QString(const QByteArray &)>> kinds[] = {
        {"docx",
         [](const QByteArray &b) {
             if (b.startsWith("PK"))
                 return TWordDocParser::PackageText(ZipArchive(b, QStringLiteral("f.docx")), QStringLiteral("f.docx"));
             // Read as both kinds: each gives at most a character per byte.
             return QString(TWordDocParser::OdtText(b) + TWordDocParser::DocxText(b));
         }},
        {"epub",
         [](const QByteArray &b) {
             const QByteArray zip = b.startsWith("PK") ? b : fuzz::epubOfParts(b.split('\0'));
             return TEpubDocParser::BookText(ZipArchive(zip, QStringLiteral("f.epub")), QStringLiteral("f.epub"));
         }},
        {"rtf", [](const QByteArray &b) { return TRTFDocParser::RtfText("{\\rtf1 " + b); }},
        {"html", [](const QByteArray &b) { return THTMLDocParser().ConvertPage(b); }},
    };
    for (const auto &[kind, read] : kinds) {
        const QDir dir(testsupport::fixture((std::string("documents/fuzz-") + kind).c_str()));
        const QStringList inputs = dir.entryList(QDir::Files);
        EXPECT_FALSE(inputs.isEmpty()) << kind;
        for (const QString &name : inputs) {
            const QByteArray bytes = testsupport::readFile(dir.filePath(name));
            try {
                const QString text = read(bytes);
                // Unpacked text has no such bound; markup gives at most a character per byte,
                // and a line end (two) per short tag.
                if (!bytes.startsWith("PK")) {
                    EXPECT_LE(text.size(), bytes.size() * 2 + 16) << kind << "/" << name.toStdString();
                }
            } catch (const EDocumentError &e) {
                EXPECT_FALSE(e.Message().isEmpty()) << kind << "/" << name.toStdString();
            }
        }
    }
}
