#pragma once
// Messages to other programs' windows: an X11 client message of the type
// "_LECTAVOX_MESSAGE" carrying the message number and its two parameters.
// A window id that does not exist is not an error of ours: the X error is
// swallowed and false returned.

#include <QtGlobal>

namespace desktop {

constexpr const char *kMessageAtom = "_LECTAVOX_MESSAGE";

bool PostClientMessage(quint32 window, quint32 message, quint32 wParam = 0, quint32 lParam = 0);

// Reads a client message of ours from a native X event; false for any other event.
bool ReadClientMessage(const void *xcbEvent, quint32 *message, quint32 *wParam, quint32 *lParam);

} // namespace desktop
