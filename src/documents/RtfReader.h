#pragma once
// Plain text from RTF: groups on an explicit stack (no recursion, a depth cap),
// Unicode characters (\uN with \ucN), 8-bit characters (\'hh) in the document's
// code page, destinations that hold no text skipped, \binN data skipped by count.

#include "platform/os/Exception.h"

#include <QByteArray>
#include <QString>

LECTAVOX_DECLARE_EXCEPTION(ERtfError, Exception)

class TRTFDocParser {
public:
    QString FileName;
    // Writes the document's text to `output` (UTF-8, LF line ends). Throws on a file error
    // and on a document that is no RTF or nested past the cap.
    void SaveAsText(const QString &output);

    static constexpr int kMaxDepth = 1000;
    static QString ExtractText(const QByteArray &rtf);
};
