#pragma once
#include <QObject>

// Holds what the forms share that is not a window: the skinned message box lives here.
class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(QObject* parent = nullptr);
};

extern TDataModule1* DataModule1;
