#pragma once
// Clicks through a real X server (xdotool) at a control's place on the screen, so a control
// hidden under another window or control fails, and the waits the X tests share.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <optional>

#include "client/table/table_form.h"

namespace {

// A pointer event through the X server at a global position.
bool X_Click(QPoint global, bool twice = false) {
    QStringList args{"mousemove", "--sync", QString::number(global.x()),
                     QString::number(global.y()), "click"};
    if (twice) args << "--repeat" << "2" << "--delay" << "120";
    args << "1";
    QProcess p;
    p.start("xdotool", args);
    // A loaded machine can hold the tool a long while; a failure says what it was told.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        fprintf(stderr, "xdotool %s: state %d, exit %d, %s\n", qPrintable(args.join(u' ')),
                int(p.state()), p.exitCode(), p.readAllStandardError().constData());
        return false;
    }
    // The event reaches the client through its X connection: let it be read.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return true;
}

// The control itself is what the screen shows at its middle (not another window, not a
// sibling over it).
::testing::AssertionResult On_Top(QWidget* w, std::optional<QPoint> local = {}) {
    if (!w || !w->isVisible()) return ::testing::AssertionFailure() << "not visible";
    const QPoint global = w->mapToGlobal(local.value_or(w->rect().center()));
    QWidget* top = QApplication::topLevelAt(global);
    if (top != w->window())
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " is under "
               << (top ? top->objectName().toStdString() : std::string("nothing"));
    QWidget* at = top->childAt(top->mapFromGlobal(global));
    if (at != w && !w->isAncestorOf(at))
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " is covered by "
               << (at ? at->objectName().toStdString() : std::string("nothing"));
    return ::testing::AssertionSuccess();
}

// Clicks the middle of a visible control (or the given point of it) once it is on top: a
// window just raised, moved or resized reaches its place through the window manager.
::testing::AssertionResult Click(QWidget* w, std::optional<QPoint> local = {}) {
    if (!QTest::qWaitFor([&] { return bool(On_Top(w, local)); }, 30000)) return On_Top(w, local);
    if (!X_Click(w->mapToGlobal(local.value_or(w->rect().center()))))
        return ::testing::AssertionFailure() << "xdotool failed";
    return ::testing::AssertionSuccess();
}

bool Wait(const std::function<bool()>& condition, int ms = 30000) {
    return QTest::qWaitFor(condition, ms);
}

// A pointer event through the X server at a point of a widget, placed by the X server from its
// window's origin: right even while Qt's idea of where a just-shown window sits is stale.
[[maybe_unused]] bool X_Click_In(QWidget* w, QPoint local, bool twice = false) {
    const QPoint at = w->mapTo(w->window(), local);
    QStringList args{"mousemove", "--sync", "--window", QString::number(w->window()->winId()),
                     QString::number(at.x()), QString::number(at.y()), "click"};
    if (twice) args << "--repeat" << "2" << "--delay" << "120";
    args << "1";
    QProcess p;
    p.start("xdotool", args);
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

// The presses, releases and double clicks a widget was given, where they came.
class Pointer_Log : public QObject {
public:
    explicit Pointer_Log(QWidget* w) { w->installEventFilter(this); }
    QList<std::pair<QEvent::Type, QPoint>> events;
    int Count(QEvent::Type type) const {
        int n = 0;
        for (const auto& e : events) n += e.first == type;
        return n;
    }
    std::optional<QPoint> Last(QEvent::Type type) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == type) return it->second;
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            e->type() == QEvent::MouseButtonDblClick)
            events.append({e->type(), static_cast<QMouseEvent*>(e)->position().toPoint()});
        return false;
    }
};

// The button a cautious player presses: post the blind, else check, else call, else fold.
[[maybe_unused]] QPushButton* Shown_Action(TfrmTable* t) {
    if (t->Button7->isVisible() && t->Button7->text().startsWith("Post")) return t->Button7;
    if (t->Button3->isVisible() && t->Button3->text() == "Check") return t->Button3;
    for (QPushButton* b : {t->Button9, t->Button7})
        if (b->isVisible()) return b;
    return nullptr;
}

}  // namespace
