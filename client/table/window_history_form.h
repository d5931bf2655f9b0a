#pragma once
#include <QWidget>

class TfrmWindowHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWindowHistory(QWidget* parent = nullptr);
};

extern TfrmWindowHistory* frmWindowHistory;
