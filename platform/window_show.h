#pragma once
// Windows shown at the end of the event-loop turn that asked for them: a window opened and
// closed within one turn (a flood of lines handled in one slice) is never mapped, painted or
// framed by the window manager.
class QWidget;

namespace platform {

// Shows the window (raised where asked) once the events already queued are handled; a second
// call before then changes nothing. A visible window is left alone.
void Show_Soon(QWidget* window, bool raise = false);
// As Bring_To_Front, at the end of the turn for a window not shown yet (a pending show is made
// one to the front); a visible window comes to the front now.
void Bring_To_Front_Soon(QWidget* window);
// The pending show of the window, if any, is dropped; returns whether one was.
bool Cancel_Show(QWidget* window);
// The window is visible or its show is pending.
bool Shown_Or_Soon(const QWidget* window);
// The window's show is pending.
bool Show_Pending(const QWidget* window);

}  // namespace platform
