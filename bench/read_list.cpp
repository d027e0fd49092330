// Prints the number of articles of a stored article list, or "error: <reason>" (exit 1).
//   lectavox_read_list FILE

#include "articles/ArticleListFile.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const ArticleListFile::ReadResult r = ArticleListFile::Read(QString::fromLocal8Bit(argv[1]));
    if (!r.error.isEmpty()) {
        std::printf("error: %s\n", r.error.toUtf8().constData());
        return 1;
    }
    std::printf("%d\n", int(r.articles.size()));
    return 0;
}
