/*
 * Filters events by type first and then by target, so the walk up the parents is made only for
 * right-button and context-menu events.
 */
#include "client/lobby/browser_mouse_hook.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

bool Browser_Mouse_Hook::Is_Browser(const QObject* target) {
    for (const QObject* o = target; o; o = o->parent())
        if (QByteArray(o->metaObject()->className()).contains("WebEngine")) return true;
    return false;
}

bool Browser_Mouse_Hook::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The other buttons leave the switch here and go to the base filter, so left clicks
            // still reach the page.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) break;
            [[fallthrough]];
        case QEvent::ContextMenu:
            if (Is_Browser(watched)) return true;
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}
