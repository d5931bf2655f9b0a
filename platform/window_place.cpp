#include "platform/window_place.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include <xcb/xcb.h>

namespace platform {

QPoint Fit_Inside(const QRect& frame, const QRect& area) {
    if (area.isEmpty()) return frame.topLeft();
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return {x, y};
}

QRect Screen_Area(const QWidget* near) {
    QScreen* screen = nullptr;
    if (near) {
        // A window not yet shown has no screen of its own: the one its middle lies on.
        const QWidget* top = near->window();
        screen = top->isVisible() ? top->screen()
                                  : QGuiApplication::screenAt(top->frameGeometry().center());
        if (!screen) screen = top->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool known = false;  // the window manager framed the window itself
};

Margins Of(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom(),
            f != g};
}

bool Sane(const Margins& m) {
    for (int v : {m.left, m.top, m.right, m.bottom})
        if (v < 0 || v > 100) return false;
    return true;
}

// The frame the window will have: its own once the window manager framed it, else that of the
// near window (a window manager frames the program's windows alike; a maximised one lost its
// side borders, which the new window has).
Margins Frame_Margins(const QWidget* window, const QWidget* near) {
    Margins own = Of(window);
    if (window->isVisible() && own.known && Sane(own)) return own;
    Margins m;
    if (near && near->window() != window && near->window()->isVisible()) {
        const Margins n = Of(near->window());
        if (Sane(n)) m = n;
        if (m.top > 0) {
            m.left = std::max(m.left, 1);
            m.right = std::max(m.right, 1);
            m.bottom = std::max(m.bottom, 1);
        }
    }
    m.known = false;
    return m;
}

QSize Frame_Size(const QWidget* window, const QWidget* near) {
    const Margins m = Frame_Margins(window, near);
    return window->size() + QSize(m.left + m.right, m.top + m.bottom);
}

// Set on a window not made yet that was placed by its client area.
const char kClient_Placed[] = "zentakClientPlaced";

bool Unframed_Under_X(const Margins& m) {
    return !m.known && QGuiApplication::platformName() == u"xcb";
}

// Under X, a window not yet framed by the window manager is placed by its client area, and the
// manager frames it around that place; a window elsewhere by its frame.
bool By_Client_Area(const QWidget* window, const Margins& m) {
    return Unframed_Under_X(m) && (window->testAttribute(Qt::WA_WState_Created) ||
                                   window->property(kClient_Placed).toBool());
}

}  // namespace

void Place_Window(QWidget* window, QPoint at, const QWidget* near) {
    if (!window) return;
    if (!near) near = window;
    const Margins m = Frame_Margins(window, near);
    const QRect frame(at, window->size() + QSize(m.left + m.right, m.top + m.bottom));
    // On the screen of its owner (the lobby): a window just shown may still report the screen
    // it was made on.
    const QRect area = Screen_Area(near);
    const QPoint to = Fit_Inside(frame, area);
    // A window not made yet takes a move as its frame's, and jumps by its frame once framed:
    // one of a size of its own is given its client area's place, as a made one is, so it shows
    // where it stays. One sized at its first show keeps the frame's move.
    if (Unframed_Under_X(m) && !window->testAttribute(Qt::WA_WState_Created) &&
        window->testAttribute(Qt::WA_Resized)) {
        window->setGeometry(QRect(to + QPoint(m.left, m.top), window->size()));
        window->setProperty(kClient_Placed, true);
        return;
    }
    window->setProperty(kClient_Placed, QVariant());
    const bool client = By_Client_Area(window, m);
    window->move(client ? to + QPoint(m.left, m.top) : to);
}

void Centre_Window(QWidget* window, const QRect& on, const QWidget* near) {
    if (!window) return;
    const QSize frame = Frame_Size(window, near ? near : window);
    const QPoint at(on.left() + (on.width() - frame.width()) / 2,
                    on.top() + (on.height() - frame.height()) / 2);
    Place_Window(window, at, near);
}

void Keep_On_Screen(QWidget* window, const QWidget* near) {
    if (!window) return;
    // Not framed yet, the window's place is its client area's: its frame lies around it.
    const Margins m = Frame_Margins(window, near ? near : window);
    const bool client = By_Client_Area(window, m);
    Place_Window(window, client ? window->pos() - QPoint(m.left, m.top) : window->frameGeometry().topLeft(),
                 near);
}

void Place_Beside(QWidget* window, const QWidget* beside, const QWidget* near) {
    if (!window) return;
    if (!near) near = beside ? beside : window;
    const QRect area = Screen_Area(near);
    if (beside && beside->window()->isVisible()) {
        const QRect b = beside->window()->frameGeometry();
        const QSize frame = Frame_Size(window, near);
        const int right = area.right() - b.right(), left = b.left() - area.left();
        // Where neither side has room, on the side with more, over as little of it as fits.
        const int x = right >= frame.width() || right >= left ? b.right() + 1 : b.left() - frame.width();
        Place_Window(window, QPoint(x, b.top()), near);
        return;
    }
    Centre_Window(window, area, near);
}

void Uncover(QWidget* window) {
    if (!window) return;
    const QRect over = window->window()->frameGeometry();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window->window() || !w->isVisible() || w->isModal() ||
            !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
            !w->frameGeometry().intersects(over))
            continue;
        // Through the native window, which the window manager is told of while it stays
        // mapped; the widget's own call would hide it.
        const Qt::WindowFlags flags = w->windowFlags() & ~Qt::WindowStaysOnTopHint;
        w->overrideWindowFlags(flags);
        if (QWindow* handle = w->windowHandle()) handle->setFlags(flags);
    }
}

namespace {

// _NET_ACTIVE_WINDOW with source indication 2 (a pager): the window manager raises the window
// and gives it the focus, which it may refuse to a program's own request.
void Ask_Window_Manager_To_Activate(QWidget* window) {
    if (QGuiApplication::platformName() != u"xcb") return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom) return;
    const xcb_atom_t active = atom->atom;
    free(atom);
    if (active == XCB_ATOM_NONE) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = active;
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

}  // namespace

void Bring_To_Front(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    else if (window->isHidden()) window->show();
    window->raise();
    window->activateWindow();
    Ask_Window_Manager_To_Activate(window);
}

}  // namespace platform
