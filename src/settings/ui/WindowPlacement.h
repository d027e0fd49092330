#pragma once
// Storing and restoring where a window stands, by its form name.

class QWidget;

namespace WindowPlacement {
// "Maximized" = "1" when maximised (nothing else), else the position and size.
void SaveWindowPlacement(QWidget *form);
// Moves the form to its stored position (size unchanged) when one is stored;
// false when none is.
bool RestoreWindowPosition(QWidget *form);
// Also restores the size and the maximised state.
bool RestoreWindowPlacement(QWidget *form);
// Gives the form `fraction` of its screen's free area in each direction, centred
// (where nothing is stored yet).
void PlaceCentred(QWidget *form, double fraction);
} // namespace WindowPlacement
