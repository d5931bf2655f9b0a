#pragma once
#include <QWidget>

class TForm_Loading : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Loading(QWidget* parent = nullptr);
};

extern TForm_Loading* Form_Loading;
