#pragma once
#include <QWidget>

class TfrmVorlakEquipment : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVorlakEquipment(QWidget* parent = nullptr);
};

extern TfrmVorlakEquipment* frmVorlakEquipment;
