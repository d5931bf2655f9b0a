#pragma once
#include <QWidget>

class TfHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfHistory(QWidget* parent = nullptr);
};

extern TfHistory* fHistory;
