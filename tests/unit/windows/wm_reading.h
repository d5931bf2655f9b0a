#pragma once
// What the window manager of the test's X server says of the program's windows, read the way a
// player's desktop tools read it (xprop, xwininfo, xdotool): the active window, the window the
// screen shows at a point, a window's frame.
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

inline QString X_Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QList<quint64> X_Clients() {
    QList<quint64> ids;
    const QString out = X_Tool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    for (const auto& m : QRegularExpression("0x[0-9a-f]+").globalMatch(out))
        ids << m.captured(0).toULongLong(nullptr, 16);
    return ids;
}

inline quint64 X_Active() {
    const auto m = QRegularExpression("window id # (0x[0-9a-f]+)")
                       .match(X_Tool("xprop", {"-root", "_NET_ACTIVE_WINDOW"}));
    return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
}

// The client window the screen shows at the global point (the pointer is moved there).
inline quint64 X_Window_At(QPoint p) {
    X_Tool("xdotool", {"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
    const auto m = QRegularExpression("WINDOW=(\\d+)")
                       .match(X_Tool("xdotool", {"getmouselocation", "--shell"}));
    if (!m.hasMatch()) return 0;
    const QList<quint64> clients = X_Clients();
    const QString tree = X_Tool("xwininfo", {"-tree", "-id", m.captured(1)});
    for (const auto& id : QRegularExpression("0x[0-9a-f]+").globalMatch(tree))
        if (clients.contains(id.captured(0).toULongLong(nullptr, 16)))
            return id.captured(0).toULongLong(nullptr, 16);
    return m.captured(1).toULongLong();
}

// The frame the window manager drew around the window: its client area and frame extents.
inline QRect X_Frame(const QWidget* w) {
    const QString id = QString::number(w->winId());
    const QString info = X_Tool("xwininfo", {"-id", id});
    auto num = [&info](const char* key) {
        return QRegularExpression(QString(key) + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
    };
    const auto ext = QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
                         .match(X_Tool("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    const int l = ext.captured(1).toInt(), r = ext.captured(2).toInt(), t = ext.captured(3).toInt(),
              b = ext.captured(4).toInt();
    return QRect(num("Absolute upper-left X") - l, num("Absolute upper-left Y") - t,
                 num("Width") + l + r, num("Height") + t + b);
}

inline bool X_Window_Manager() {
    return X_Tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
}
