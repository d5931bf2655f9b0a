#pragma once
#include <QObject>

// No context menu over the embedded browsers: swallows right-button presses, releases and
// context-menu requests aimed at a web view (or anything inside one).
class Browser_Mouse_Hook : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static bool Is_Browser(const QObject* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
