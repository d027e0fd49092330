#pragma once
// The token categories of the speech runtime: the installed voices (one per
// eSpeak NG voice) and the audio outputs (one per sound-server output). The
// voice tokens also stand in the local machine's registry.

#include "platform/sapi5/SpObjectToken.h"

#include <QList>
#include <QString>

namespace sapi5 {

// Category ids as the runtime names them.
extern const QString kVoicesCategory;      // "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Speech\Voices"
extern const QString kAudioOutputCategory; // "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Speech\AudioOutput"
// The engine class of this platform's voices.
extern const QString kEspeakClsid;

class SpObjectTokenCategory {
public:
    // Raises EOleSysError for an unknown category.
    void SetId(const QString &categoryId);
    const QString &Id() const { return m_id; }
    // The category's tokens, in the runtime's order.
    QList<SpObjectTokenPtr> EnumerateTokens() const;

private:
    QString m_id;
};

// The voice tokens (made once per process).
const QList<SpObjectTokenPtr> &VoiceTokens();
// The token of an engine voice identifier, or null.
SpObjectTokenPtr VoiceTokenByIdentifier(const QString &identifier);

} // namespace sapi5
