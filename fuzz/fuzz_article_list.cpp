// The stored article list: any bytes are read (or stop with an error); the articles read
// write back to a list that reads the same articles.

#include "FuzzSupport.h"
#include "articles/ArticleListFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ArticleListFile::ReadResult first =
        ArticleListFile::Parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray written = ArticleListFile::Serialize(first.articles);
    const ArticleListFile::ReadResult second = ArticleListFile::Parse(written);
    fuzz::check(second.error.isEmpty(), "the written list does not read");
    fuzz::check(second.articles.size() == first.articles.size(), "articles were lost");
    // Titles and voice names lose "|" and line breaks on writing; the written form is stable.
    fuzz::check(ArticleListFile::Serialize(second.articles) == written, "the list read back differs");
    for (qsizetype i = 0; i < first.articles.size(); ++i)
        fuzz::check(second.articles[i].text == first.articles[i].text, "an article's text changed");
    return 0;
}
