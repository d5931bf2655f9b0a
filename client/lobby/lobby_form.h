#pragma once
#include <QWidget>

class Tlobby_form1 : public QWidget {
    Q_OBJECT
public:
    explicit Tlobby_form1(QWidget* parent = nullptr);
};

extern Tlobby_form1* lobby_form1;
