#pragma once
// A book built from parts: the container, the package and two chapters, zipped in memory.
// The EPUB fuzz target mutates the parts; the regression test rebuilds its findings the
// same way.

#include <QByteArray>
#include <QList>

#include <zip.h>

namespace fuzz {

inline QByteArray epubOfParts(const QList<QByteArray> &parts)
{
    static const char *names[] = {"META-INF/container.xml", "OPS/package.opf", "OPS/one.xhtml", "OPS/two words.xhtml"};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (qsizetype i = 0; archive && i < parts.size() && i < 4; ++i) {
        zip_source_t *member = zip_source_buffer(archive, parts[i].constData(), zip_uint64_t(parts[i].size()), 0);
        zip_file_add(archive, names[i], member, ZIP_FL_ENC_UTF_8);
    }
    QByteArray bytes;
    if (archive && zip_close(archive) != 0)
        zip_discard(archive);
    else if (archive && zip_source_open(buffer) == 0) {
        char chunk[4096];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

} // namespace fuzz
