#pragma once
// Plain text from RTF: groups on an explicit stack (no recursion, a depth cap),
// Unicode characters (\uN with \ucN), 8-bit characters (\'hh) in the document's
// code page, destinations that hold no text skipped, \binN data skipped by count.

#include "documents/DocParser.h"

#include <QByteArray>
#include <QString>

LECTAVOX_DECLARE_EXCEPTION(ERtfError, EDocumentError)

// SaveAsText raises ERtfError for a document that is no RTF or is nested past the cap.
class TRTFDocParser : public TDocParser {
public:
    static constexpr int kMaxDepth = 1000;
    static QString RtfText(const QByteArray &rtf);

protected:
    QString text() override;
};
