#pragma once
#include <QDialog>

class Tgame_options : public QDialog {
    Q_OBJECT
public:
    explicit Tgame_options(QWidget* parent = nullptr);
};

extern Tgame_options* game_options;
