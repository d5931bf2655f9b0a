#pragma once
#include <QWidget>

class TfHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfHistory(QWidget* parent = nullptr);
    QString Table_Name;   // the table name under which the window was created
    QString Table_Index;  // slot of the table window it serves now
};

extern TfHistory* fHistory;
