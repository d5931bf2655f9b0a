#pragma once
#include <QWidget>

class QPushButton;

class TfrmTournament : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTournament(QWidget* parent = nullptr);

    // What the lobby reads and writes. The entry points only log until the tournament window is
    // built; they are virtual so the lobby's routing can be tested with a recording window.
    QString Tourn_Id;
    QString Tourn_Index;
    QPushButton* Login_Button = nullptr;
    QWidget* Panel_buy = nullptr;

    virtual void Message_accepted();
    virtual void Display_register();
};

extern TfrmTournament* frmTournament;
