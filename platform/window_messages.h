#pragma once
#include <QEvent>
#include <QObject>

namespace platform {

// A posted window message: type QEvent::User + the message number, with its two parameters.
class WindowMessage : public QEvent {
public:
    WindowMessage(int msg, quintptr wParam, qintptr lParam)
        : QEvent(TypeOf(msg)), msg_(msg), wParam_(wParam), lParam_(lParam) {}
    static QEvent::Type TypeOf(int msg) { return static_cast<QEvent::Type>(QEvent::User + msg); }
    // Only our own posted messages count: other user-range events are not window messages.
    static bool Is(const QEvent* e) { return dynamic_cast<const WindowMessage*>(e) != nullptr; }
    int msg() const { return msg_; }
    quintptr wParam() const { return wParam_; }
    qintptr lParam() const { return lParam_; }

private:
    int msg_;
    quintptr wParam_;
    qintptr lParam_;
};

// Safe from any thread; the target handles it on its own thread, in posting order.
void PostMessage(QObject* target, int msg, quintptr wParam, qintptr lParam);

}  // namespace platform
