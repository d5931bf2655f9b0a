#pragma once
#include <QDialog>

class Tsign_up : public QDialog {
    Q_OBJECT
public:
    explicit Tsign_up(QWidget* parent = nullptr);
};

extern Tsign_up* sign_up;
