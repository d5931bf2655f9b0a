#pragma once
#include <QWidget>

class TfrmLogs : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogs(QWidget* parent = nullptr);
};

extern TfrmLogs* frmLogs;
