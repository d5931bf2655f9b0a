#pragma once
#include <QWidget>

// One window per table the player follows.
class TfrmTable : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTable(QWidget* parent = nullptr);
    bool Closing = false;  // set by the lobby when it closes every window
};
