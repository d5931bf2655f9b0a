#pragma once
#include <QWidget>

class TfrmReferAFriendData : public QWidget {
    Q_OBJECT
public:
    explicit TfrmReferAFriendData(QWidget* parent = nullptr);
};

extern TfrmReferAFriendData* frmReferAFriendData;
