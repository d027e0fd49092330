#pragma once
// Finds the file of a named desktop sound (freedesktop sound-theme names such
// as "bell" or "dialog-warning").

#include <QString>

namespace audio {

// The file that plays the sound `name` of the "freedesktop" theme, searched in
// the user's and the system's data folders; empty when there is none.
QString SoundThemeFile(const QString &name);

} // namespace audio
