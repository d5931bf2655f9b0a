/*
 * Wraps a message number and its two parameters in a heap-allocated event that Qt's queue then
 * owns.
 */
#include "platform/window_messages.h"

#include <QCoreApplication>

namespace platform {

void PostMessage(QObject* target, int msg, quintptr wParam, qintptr lParam) {
    if (!target) return;
    QCoreApplication::postEvent(target, new WindowMessage(msg, wParam, lParam));
}

}  // namespace platform
