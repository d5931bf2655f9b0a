#pragma once
#include <QWidget>

class TfrmShareOnSocialNetworks : public QWidget {
    Q_OBJECT
public:
    explicit TfrmShareOnSocialNetworks(QWidget* parent = nullptr);
};

extern TfrmShareOnSocialNetworks* frmShareOnSocialNetworks;
