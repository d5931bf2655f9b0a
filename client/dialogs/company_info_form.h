#pragma once
#include <QDialog>

class TfrmCompanyInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCompanyInfo(QWidget* parent = nullptr);
};

extern TfrmCompanyInfo* frmCompanyInfo;
