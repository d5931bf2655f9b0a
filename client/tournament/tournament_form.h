#pragma once
#include <QWidget>

class TfrmTournament : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTournament(QWidget* parent = nullptr);
};

extern TfrmTournament* frmTournament;
