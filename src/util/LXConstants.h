#pragma once
// Texts and message-only exceptions shared by the speech, encoder and batch
// code.

#include "util/CommonConstants.h"

#include <QString>

namespace LXConstants {
QString DiskFullText();
QString FileSizeExceededText();
QString FileSizeExceededAdviceText();
// The sentence that ends error messages the user cannot resolve alone.
QString SupportContactText();
} // namespace LXConstants

// The user declined to overwrite an existing audio file.
class EFileExists : public Exception {
public:
    EFileExists() : Exception(QStringLiteral("File Exists")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "EFileExists"; }
};

// An empty text was handed to speak-to-file.
class EEmptyFileException : public Exception {
public:
    EEmptyFileException() : Exception(QStringLiteral("Empty File")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "EEmptyFileException"; }
};

// An intermediate audio file grew too large.
class EFileSizeException : public Exception {
public:
    EFileSizeException() : Exception(QStringLiteral("File Size Exceeded")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "EFileSizeException"; }
};

// Not enough free disk space for the work.
class EDiskFull : public Exception {
public:
    EDiskFull() : Exception(QStringLiteral("Disk Full")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "EDiskFull"; }
};
