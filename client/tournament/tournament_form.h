#pragma once
#include <QWidget>

class TfrmTournament : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTournament(QWidget* parent = nullptr);
    bool Closed_From_Lobby = false;  // the lobby is closing this window: it shows no more boxes
};

extern TfrmTournament* frmTournament;
