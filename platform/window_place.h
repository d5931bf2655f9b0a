#pragma once
// Where the program's windows go and how one comes to the front, the same for every window:
// each keeps the place its form gives it where that fits the screen it opens on (the lobby's)
// and is moved inside that screen's available area where it does not.
#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The top-left of a frame at `frame` moved the least to lie inside `area`; a frame larger than
// the area keeps the area's top-left corner, so its title bar stays reachable.
QPoint Fit_Inside(const QRect& frame, const QRect& area);

// The available area of the screen `near` is on; the primary screen's without one.
QRect Screen_Area(const QWidget* near);

// Moves the window's frame to `at`, or inside the available area of the screen of `near` (the
// window itself when null) where the frame would not fit there.
void Place_Window(QWidget* window, QPoint at, const QWidget* near = nullptr);
// The frame centred on `on`, kept inside the screen of `near`.
void Centre_Window(QWidget* window, const QRect& on, const QWidget* near = nullptr);
// The window where it is, brought inside the screen of `near` where it is not.
void Keep_On_Screen(QWidget* window, const QWidget* near = nullptr);
// The frame beside `beside`'s, on its right where it fits the screen of `near`, else on the side
// with more room, moved inside that screen (over as little of `beside` as it must).
void Place_Beside(QWidget* window, const QWidget* beside, const QWidget* near = nullptr);

// The program's windows kept above the others that lie over `window` lose that rank, so a
// window brought to the front is not covered by them; they stay open where they are.
void Uncover(QWidget* window);

// Shows the window raised and active. A window manager may refuse a plain request from the
// program to take the focus; this one asks as a task bar would, which it grants.
void Bring_To_Front(QWidget* window);

}  // namespace platform
