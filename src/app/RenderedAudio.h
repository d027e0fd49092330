#pragma once
// Turns a wave file the engine rendered into the audio file asked for: WAV
// moved into place, MP3 (resampled when needed, tagged), WMA, or Opus, Ogg Vorbis,
// FLAC and M4B (tagged). Shared by the command line and the main window's speak-to-file.

#include <QString>
#include <QStringList>

#include <functional>

class TLectavoxTTS;
namespace id3 {
struct Tag;
}

namespace RenderedAudio {

// A unique, empty work file in `folder`, or in the program's temporary folder.
QString WorkFile(const QString &stem, const QString &ext, const QString &folder = QString());

// Sets `tts` up for its next file run in `format` at `quality` (TLectavoxTTS::FileRun), and for
// the encoded formats so that it encodes as it renders (no wave file of the whole in
// between); false for WAV, which is written as it is. Raises for a quality the encoder cannot make.
bool PlanEncoding(TLectavoxTTS &tts, const QString &voice, int format, const QString &quality);

// Before an MP3 or WMA run: raises EDiskFull when `folder`'s disk cannot hold the encoded
// file of a text of `characters` even at the fastest speech (its bit rate over about 25
// characters a second), beside the 10 MB the run's disk guard keeps free.
void CheckRoomForEncoding(int format, const QString &quality, qint64 characters, const QString &folder);

// Sets up a file run of a text of `characters` that ends as `target`: MP3 and WMA are
// encoded as they are rendered into a work file beside the target (after the room check
// above); a wave is rendered into a work file in `waveFolder` (the temporary folder when
// empty). Returns the work file to hand to PlayToFileInit; `encoded` tells which way.
QString PrepareFileRun(TLectavoxTTS &tts, const QString &voice, int format, const QString &quality, qint64 characters,
                       const QString &target, const QString &waveFolder, bool *encoded);

// format: audioformats::Format. `encoded`: the run wrote the encoded file itself
// (PlanEncoding), which is only moved into place and tagged. The result is written beside `target` and
// renamed into place, so a failure never leaves a partial target. Work files
// made here, and a wave that is encoded rather than moved, are added to `temps` for the
// caller to delete. `tag` goes into MP3, Opus, Ogg Vorbis, FLAC and M4B results
// (Mp3Tags::SpeakToFileTag). Raises on failure, and when `stop` answers true (asked between pieces).
// Touches neither the speech controller nor a widget: runs on any thread.
// `progress` hears which step runs (Preparing: resampling, Encoding) and how far it is, in percent.
enum Stage { Preparing, Encoding };
using Progress = std::function<void(Stage, int percent)>;
void Finish(const QString &wav, const QString &target, const id3::Tag &tag, int format, const QString &quality,
            QStringList &temps, const Progress &progress, bool encoded, const std::function<bool()> &stop);

// A file name made from an article title that stays inside its folder:
// separators, "..", control and file-name characters replaced, never empty,
// at most 255 bytes with the extension.
QString SafeFileName(const QString &title, const QString &extension);

} // namespace RenderedAudio
