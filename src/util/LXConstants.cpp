#include "util/LXConstants.h"

#include <QCoreApplication>

namespace LXConstants {

namespace {
QString tr(const char *s) { return QCoreApplication::translate("LXConstants", s); }
const QString kParagraph = QStringLiteral("\n\n");

QString sizeHead()
{
    return tr("File Size Exceeded") + kParagraph +
           tr("Lectavox creates intermediate files when creating MP3 or WMA audio files.  For this "
              "audio file, an intermediate file has reached a maximum size supported by Lectavox.");
}
} // namespace

QString SupportContactText() { return QCoreApplication::translate("TLectavoxTTS", "Please contact Lectavox support for help."); }

QString DiskFullText()
{
    return tr("Your disk is almost full.") + kParagraph +
           tr("Lectavox has detected that your disk is almost full.  You must delete some files "
              "from your hard drive before writing additional audio files.");
}

QString FileSizeExceededText()
{
    return sizeHead() + kParagraph +
           tr("You can use the File Splitter, under the Lectavox Options menu, to break this text "
              "into smaller pieces, and generate several smaller audio files instead of a single "
              "large one.");
}

QString FileSizeExceededAdviceText()
{
    return sizeHead() + kParagraph + tr("There are a couple things you can try to avoid this problem:") +
           kParagraph +
           tr("1. On the Lectavox File Options panel, avoid using large bitrate / sample rate "
              "combinations for the Bit / Sample Rate field.") +
           kParagraph +
           tr("2. Always use Mono instead of Stereo, unless you have a specific need for stereo files.") +
           kParagraph +
           tr("3. Use the File Splitter, under the Lectavox Options menu, to break this text into "
              "smaller pieces, and generate several smaller audio files instead of a single large "
              "one.");
}

} // namespace LXConstants
