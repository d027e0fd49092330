#pragma once
// Storing and restoring where a window stands, by its form name.

class QWidget;

namespace WindowPlacement {
// "Maximized" = "1" when maximised (nothing else), else the position and size.
void SaveWindowPlacement(QWidget *form);
// Moves the form to its stored position (size unchanged) when one is stored.
void RestoreWindowPosition(QWidget *form);
// Also restores the size and the maximised state.
void RestoreWindowPlacement(QWidget *form);
} // namespace WindowPlacement
