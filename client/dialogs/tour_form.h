#pragma once
#include <QWidget>

class TfrmTour : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTour(QWidget* parent = nullptr);
};

extern TfrmTour* frmTour;
