/*
 * Collects requested shows in one pending list and makes them together in a single queued call on
 * the application object. A request posts that call unless one is already on its way; until it
 * runs, later requests can join the list, change an entry or drop it. The list and the flag have
 * no lock, so these functions belong on the GUI thread.
 */
#include "platform/window_show.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "platform/window_place.h"

namespace platform {

namespace {

// In the order asked: the last window asked for ends above the others.
enum class TShow { Plain, Raise, Front };
struct TPending {
    // Turns null if the window is deleted while it waits, and Flush then skips the entry.
    QPointer<QWidget> window;
    TShow how = TShow::Plain;
};
QList<TPending>& Pending() {
    static QList<TPending> pending;
    return pending;
}

qsizetype Index_Of(const QWidget* window) {
    for (qsizetype i = 0; i < Pending().size(); ++i)
        if (Pending()[i].window == window) return i;
    return -1;
}
bool flush_posted = false;

void Flush() {
    // Cleared before the shows, so a request made during them posts a call of its own.
    flush_posted = false;
    // A show may ask for another: that one waits for the next turn.
    const QList<TPending> now = std::exchange(Pending(), {});
    for (const TPending& p : now) {
        if (!p.window || p.window->isVisible()) continue;
        if (p.how == TShow::Front) {
            Bring_To_Front(p.window);
            continue;
        }
        p.window->show();
        if (p.how == TShow::Raise) p.window->raise();
    }
}

void Add(QWidget* window, TShow how) {
    Pending().append({window, how});
    if (flush_posted || !qApp) return;
    flush_posted = true;
    QMetaObject::invokeMethod(qApp, &Flush, Qt::QueuedConnection);
}

}  // namespace

void Show_Soon(QWidget* window, bool raise) {
    if (!window || window->isVisible() || Index_Of(window) >= 0) return;
    Add(window, raise ? TShow::Raise : TShow::Plain);
}

void Bring_To_Front_Soon(QWidget* window) {
    if (!window) return;
    if (window->isVisible()) {
        Bring_To_Front(window);
        return;
    }
    const qsizetype i = Index_Of(window);
    // A waiting entry keeps its position and only changes how it is shown, so the window is not
    // listed twice.
    if (i >= 0)
        Pending()[i].how = TShow::Front;
    else
        Add(window, TShow::Front);
}

bool Cancel_Show(QWidget* window) {
    const qsizetype i = Index_Of(window);
    if (i < 0) return false;
    // The posted call still runs; it just no longer finds this window.
    Pending().removeAt(i);
    return true;
}

bool Show_Pending(const QWidget* window) {
    return window && Index_Of(window) >= 0;
}

bool Shown_Or_Soon(const QWidget* window) {
    return window && (window->isVisible() || Show_Pending(window));
}

}  // namespace platform
