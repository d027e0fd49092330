// The file splitter without its window: piece names, cuts by strings and by size over the
// encodings it reads, and nothing of the input lost or half written.

#include "TestSupport.h"

#include "app/FileSplitter.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace filesplitter;

namespace {

struct Encoding {
    const char *name;
    QByteArray mark;
    int unit; // bytes per character
    QByteArray (*encode)(const QString &);
};

QByteArray utf16le(const QString &s) { return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2); }
QByteArray utf16be(const QString &s)
{
    QByteArray b = utf16le(s);
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        std::swap(b[i], b[i + 1]);
    return b;
}
QByteArray utf8(const QString &s) { return s.toUtf8(); }
QByteArray latin1(const QString &s) { return s.toLatin1(); }

const Encoding kEncodings[] = {
    {"UTF-16 LE", "\xFF\xFE", 2, utf16le}, {"UTF-16 BE", "\xFE\xFF", 2, utf16be}, {"UTF-8 with mark", "\xEF\xBB\xBF", 1, utf8},
    {"UTF-8", "", 1, utf8},                {"8-bit", "", 1, latin1},
};

// Prose of varied sentences with the given headings every few sentences.
QString prose(int sentences, const QStringList &headings = {})
{
    static const char *const words[] = {"the", "reader", "hears", "every", "word", "of", "a", "long", "text", "while",
                                        "it", "is", "spoken", "slowly", "and", "clearly", "Zoë", "naïve", "café"};
    QString out;
    unsigned seed = 7;
    for (int s = 0; s < sentences; ++s) {
        if (!headings.isEmpty() && s % 23 == 5)
            out += headings[s % headings.size()] + QStringLiteral(" %1\r\n").arg(s);
        const int n = 4 + int((seed = seed * 1103515245u + 12345u) >> 16) % 14;
        for (int w = 0; w < n; ++w)
            out += QLatin1String(w ? " " : "") + QString::fromUtf8(words[((seed = seed * 1103515245u + 12345u) >> 8) % 19]);
        out += (s % 7 == 3) ? QStringLiteral("!\r\n\r\n") : (s % 11 == 4) ? QStringLiteral(".\r\n\r\n") : QStringLiteral(". ");
    }
    return out;
}

class FileSplitterTest : public ::testing::Test {
protected:
    // Writes `body` with the encoding's mark and returns the options for it.
    Options input(const Encoding &e, const QString &body)
    {
        Options o;
        o.input = in.filePath(QStringLiteral("book.txt"));
        testsupport::writeFile(o.input, e.mark + e.encode(body));
        o.outputFolder = out.path();
        o.baseName = QStringLiteral("book");
        return o;
    }
    // The pieces' contents without their marks, in order; every UTF-16 piece must have its mark.
    QList<QByteArray> pieces(const Result &r, const Encoding &e)
    {
        QList<QByteArray> out;
        for (const QString &f : r.files) {
            QByteArray b = testsupport::readFile(f);
            if (e.unit == 2) {
                EXPECT_TRUE(b.startsWith("\xFF\xFE")) << f.toStdString();
                b.remove(0, 2);
            } else {
                EXPECT_FALSE(b.startsWith("\xEF\xBB\xBF")) << f.toStdString();
            }
            out << b;
        }
        return out;
    }
    // The body as the pieces hold it: little-endian for UTF-16 input.
    static QByteArray asPieces(const Encoding &e, const QString &body) { return e.unit == 2 ? utf16le(body) : e.encode(body); }

    QTemporaryDir in, out;
};

} // namespace

TEST(FileSplitter, NamesPiecesAndChecksItsInputs)
{
    Options o;
    o.baseName = QStringLiteral("report");
    EXPECT_EQ(PieceName(o, 1), QStringLiteral("report_001.txt"));
    EXPECT_EQ(PieceName(o, 1000), QStringLiteral("report_1000.txt"));
    o.naming = 1;
    EXPECT_EQ(PieceName(o, 2), QStringLiteral("002_report.txt"));

    EXPECT_EQ(Markers(QStringLiteral("Chapter,,Part , ")), (QStringList{QStringLiteral("Chapter"), QStringLiteral("Part")}));
    EXPECT_EQ(MarkersProblem(Markers(QStringLiteral(" , ,"))), QStringLiteral("Enter one or more strings to split input file by."));
    EXPECT_TRUE(MarkersProblem({QString(511, u'x')}).isEmpty());
    EXPECT_EQ(MarkersProblem({QString(512, u'x')}), QStringLiteral("A string to split by must be shorter than 512 characters"));
    EXPECT_TRUE(BaseNameProblem(QStringLiteral(" report ")).isEmpty());
    EXPECT_TRUE(BaseNameProblem(QStringLiteral("report.v2")).startsWith(QLatin1String("Base Output Filename contains one or more")));
    EXPECT_EQ(BaseNameProblem(QStringLiteral("a\tb")), QStringLiteral("Base Output Filename contains invalid control characters"));
    EXPECT_EQ(EstimatePieces(12288, 5 * 1024), 2);

    // The input itself among the names the pieces would get is refused; beside them it is not.
    QTemporaryDir dir;
    Options t;
    t.outputFolder = dir.path();
    t.baseName = QStringLiteral("report");
    const struct {
        const char *input;
        int naming, first;
        bool refused;
    } inputs[] = {{"report_002.txt", 0, 1, true}, {"report_002.txt", 0, 3, false}, {"002_report.txt", 1, 1, true},
                  {"report_02.txt", 0, 1, false},  {"report_1000.txt", 0, 1, true}, {"report.txt", 0, 1, false}};
    for (const auto &c : inputs) {
        t.naming = c.naming;
        t.firstNumber = c.first;
        const QString path = dir.filePath(QLatin1String(c.input));
        testsupport::writeFile(path, "text");
        EXPECT_EQ(!TargetProblem(t, path).isEmpty(), c.refused) << c.input;
    }
}

// By strings: each piece after the first starts with a string, also one that straddles the
// reader's blocks, and the pieces joined give the input back byte for byte.
TEST_F(FileSplitterTest, ByStringsNothingIsLost)
{
    const QString body = prose(6000, {QStringLiteral("Chapter"), QStringLiteral("Part")});
    for (const Encoding &e : kEncodings) {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        Options o = input(e, body);
        o.method = 1;
        o.markers = Markers(QStringLiteral("Chapter,,Part"));
        const Result r = Split(o, false);
        ASSERT_EQ(r.error, QString()) << e.name;
        const QList<QByteArray> parts = pieces(r, e);
        ASSERT_EQ(parts.size(), r.pieces);
        EXPECT_EQ(r.pieces, 1 + body.count(QStringLiteral("Chapter")) + body.count(QStringLiteral("Part"))) << e.name;
        for (qsizetype i = 1; i < parts.size(); ++i)
            EXPECT_TRUE(parts[i].startsWith(asPieces(e, QStringLiteral("Chapter"))) || parts[i].startsWith(asPieces(e, QStringLiteral("Part"))))
                << e.name << " piece " << i;
        EXPECT_EQ(parts.join(), asPieces(e, body)) << e.name;
        // A preview counts the same pieces and writes nothing more.
        const QStringList before = QDir(out.path()).entryList(QDir::Files);
        EXPECT_EQ(Split(o, true).pieces, r.pieces);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), before);
    }
}

TEST_F(FileSplitterTest, ByStringsEdgeCases)
{
    const Encoding &e = kEncodings[3];
    const struct {
        const char *body;
        const char *markers;
        QStringList expected;
    } cases[] = {
        {"Chapter 1 starts here. Chapter 2 follows.", "Chapter", {"Chapter 1 starts here. ", "Chapter 2 follows."}},
        {"No heading at all.", "Chapter", {"No heading at all."}},
        {"A Part and a Partner.", "Partner,Part", {"A ", "Part and a ", "Partner."}},
        {"xyzxyz", "yz,z", {"x", "yzx", "yz"}},
    };
    for (const auto &c : cases) {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        Options o = input(e, QString::fromUtf8(c.body));
        o.method = 1;
        o.markers = Markers(QLatin1String(c.markers));
        const Result r = Split(o, false);
        QStringList got;
        for (const QByteArray &p : pieces(r, e))
            got << QString::fromUtf8(p);
        EXPECT_EQ(got, c.expected) << c.body;
    }
}

// A string is found as the input writes it: with letters beyond ASCII in every encoding
// (Windows-1252 included), and in UTF-16 only as whole characters, never across two of them
// at an odd byte ("\u4142\u4300" holds the bytes of "A" between them).
TEST_F(FileSplitterTest, AStringIsFoundOnlyAsTheInputWritesIt)
{
    const struct {
        QString body, marker;
        QList<int> encodings; // of kEncodings
        qsizetype pieces;
        QString last;
    } cases[] = {
        {QStringLiteral("Pr\u00f3logo. Cap\u00edtulo uno: el caf\u00e9. Cap\u00edtulo dos: na\u00efve."),
         QStringLiteral("Cap\u00edtulo"), {0, 1, 2, 3, 4}, 3, QStringLiteral("Cap\u00edtulo dos: na\u00efve.")},
        {QStringLiteral("Before \u4142\u4300 after. A real one."), QStringLiteral("A"), {0, 1}, 2, QStringLiteral("A real one.")},
    };
    for (const auto &c : cases)
        for (const int k : c.encodings) {
            const Encoding &e = kEncodings[k];
            QDir(out.path()).removeRecursively();
            QDir().mkpath(out.path());
            Options o = input(e, c.body);
            o.method = 1;
            o.markers = {c.marker};
            const QList<QByteArray> parts = pieces(Split(o, false), e);
            ASSERT_EQ(parts.size(), c.pieces) << e.name << " " << c.marker.toStdString();
            EXPECT_EQ(parts.last(), asPieces(e, c.last)) << e.name << " " << c.marker.toStdString();
        }
}

// By size, paragraphs end a piece whichever line ends the text has.
TEST_F(FileSplitterTest, BySizeCutsAtParagraphEndsOfEitherLineEnd)
{
    const Encoding &e = kEncodings[3];
    for (const char *lineEnd : {"\r\n", "\n"}) {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        QString body;
        for (int i = 0; i < 400; ++i)
            body += QStringLiteral("Paragraph %1 is a line of words without a stop inside it.").arg(i) + QString::fromLatin1(lineEnd).repeated(2);
        Options o = input(e, body);
        o.targetBytes = 1024;
        const QList<QByteArray> parts = pieces(Split(o, false), e);
        EXPECT_GT(parts.size(), 20) << QByteArray(lineEnd).toHex().toStdString();
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            EXPECT_TRUE(parts[i].endsWith("it.")) << i;
    }
}

// A string across the reader's block boundary (64 KB) is found, in bytes and in UTF-16.
TEST_F(FileSplitterTest, AStringAcrossTheBlockBoundaryIsFound)
{
    for (const Encoding &e : {kEncodings[0], kEncodings[3]}) {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        const int before = (64 * 1024 - e.mark.size()) / e.unit - 3; // "Cha" before the boundary, "pter" after it
        Options o = input(e, QString(before, u'x') + QStringLiteral("Chapter two."));
        o.method = 1;
        o.markers = {QStringLiteral("Chapter")};
        const QList<QByteArray> parts = pieces(Split(o, false), e);
        ASSERT_EQ(parts.size(), 2) << e.name;
        EXPECT_EQ(parts[1], asPieces(e, QStringLiteral("Chapter two."))) << e.name;
    }
}

// By size: a piece ends with its sentence (or the input), runs to the first sentence end after
// the target, and only the blanks after the full stop where it is cut are left out.
TEST_F(FileSplitterTest, BySizeCutsAfterSentencesAndLosesOnlyBlanks)
{
    const QString body = prose(3000);
    for (const Encoding &e : kEncodings)
        for (int kb : {1, 5, 64}) {
            QDir(out.path()).removeRecursively();
            QDir().mkpath(out.path());
            Options o = input(e, body);
            o.targetBytes = kb * 1024;
            const Result r = Split(o, false);
            ASSERT_EQ(r.error, QString());
            const QByteArray whole = asPieces(e, body);
            qsizetype at = 0;
            const QList<QByteArray> parts = pieces(r, e);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                const QByteArray &p = parts[i];
                // Only blanks may be left out between a piece and the next.
                while (i > 0 && whole.mid(at, p.size()) != p && at < whole.size() && QByteArray(" \r\n\t").contains(whole[at]) &&
                       (e.unit == 1 || whole[at + 1] == '\0'))
                    at += e.unit;
                ASSERT_EQ(whole.mid(at, p.size()), p) << e.name << " " << kb << " KB, piece " << i;
                at += p.size();
                if (i + 1 < parts.size()) {
                    EXPECT_GE(p.size() + (e.unit == 2 ? 2 : 0), o.targetBytes) << e.name << " " << kb;
                    const QString last = e.unit == 2 ? QString(QChar(uchar(p[p.size() - 2]) | uchar(p[p.size() - 1]) << 8))
                                                     : QString(QChar(uchar(p.back())));
                    EXPECT_TRUE(QStringLiteral(".!?").contains(last)) << e.name << " " << kb << " piece " << i;
                }
            }
            EXPECT_EQ(at, whole.size()) << e.name << " " << kb;
            // The pieces are the user's files, with the user's usual mode.
            const QFileDevice::Permissions mode = QFileInfo(r.files.value(0)).permissions();
            EXPECT_TRUE(mode & QFileDevice::ReadGroup) << e.name << " " << kb;
        }
}

TEST_F(FileSplitterTest, BySizeTheAnnouncedCountAndTheFullStopAtTheTarget)
{
    // 12 KB of sentences: announced as 2 pieces, split into 3.
    const Encoding &e = kEncodings[3];
    QString body = QStringLiteral("Words of a sentence here. ").repeated(12288 / 26);
    body += QString(12288 - body.size(), u'x');
    Options o = input(e, body);
    EXPECT_EQ(EstimatePieces(QFileInfo(o.input).size(), o.targetBytes), 2);
    EXPECT_EQ(Split(o, false).pieces, 3);

    // A full stop that is byte 5120 ends the piece there.
    QDir(out.path()).removeRecursively();
    QDir().mkpath(out.path());
    o = input(e, QString(5119, u'a') + QStringLiteral(".After the cut. And more."));
    const Result r = Split(o, false);
    ASSERT_EQ(r.files.size(), 2);
    EXPECT_EQ(QFileInfo(r.files[0]).size(), 5120);
    EXPECT_EQ(testsupport::readFile(r.files[1]), QByteArray("After the cut. And more."));
}

// A split onto a disk that fills up says so, and leaves only complete pieces.
TEST_F(FileSplitterTest, AFullDiskIsCalledFull)
{
    const QString small = out.filePath(QStringLiteral("small"));
    if (!testsupport::mountSmallDisk(small, "64k"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    Options o = input(kEncodings[3], prose(3000));
    o.outputFolder = small;
    o.targetBytes = 16 * 1024;
    const Result r = Split(o, false);
    EXPECT_TRUE(r.error.contains(QStringLiteral("No space left on device"))) << r.error.toStdString();
    for (const QString &f : QDir(small).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(r.files.contains(QDir(small).filePath(f))) << f.toStdString() << " is no complete piece";
    testsupport::unmountSmallDisk(small);
}

// A text of one long line without a full stop stays whole; a cancel in the middle keeps only
// complete pieces, and the input is never changed.
TEST_F(FileSplitterTest, OneLongLineAndACancel)
{
    const Encoding &e = kEncodings[3];
    const QString line = QStringLiteral("word ").repeated(1'000'000); // 5 MB, no sentence end
    Options o = input(e, line);
    const QByteArray original = testsupport::readFile(o.input);
    Result r = Split(o, false);
    ASSERT_EQ(r.files.size(), 1);
    EXPECT_EQ(testsupport::readFile(r.files[0]), original);

    QDir(out.path()).removeRecursively();
    QDir().mkpath(out.path());
    const QString chapter = QStringLiteral("Chapter ") + QStringLiteral("word ").repeated(999);
    o = input(e, chapter.repeated(1000));
    const QByteArray chapters = testsupport::readFile(o.input);
    o.method = 1;
    o.markers = {QStringLiteral("Chapter")};
    int reads = 0;
    r = Split(o, false, [&] { return ++reads > 5; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.error, QString());
    // The pieces written are the finished ones, each a whole chapter; no work file is left.
    const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.size(), r.files.size());
    EXPECT_GT(left.size(), 10);
    for (const QString &f : std::as_const(r.files))
        EXPECT_EQ(testsupport::readFile(f), chapter.toUtf8()) << f.toStdString();
    EXPECT_EQ(testsupport::readFile(o.input), chapters);
}
