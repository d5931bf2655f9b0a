#pragma once
#include <QWidget>

class TfrmReferAFriend : public QWidget {
    Q_OBJECT
public:
    explicit TfrmReferAFriend(QWidget* parent = nullptr);
};

extern TfrmReferAFriend* frmReferAFriend;
