#include "client/tournament/tournament_form.h"

#include <QDebug>
#include <QPushButton>

TfrmTournament* frmTournament = nullptr;

TfrmTournament::TfrmTournament(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTournament"));
    setWindowTitle(QStringLiteral("Tournament"));
    Login_Button = new QPushButton(this);
    Login_Button->setObjectName(QStringLiteral("Login_Button"));
    Panel_buy = new QWidget(this);
    Panel_buy->setObjectName(QStringLiteral("Panel_buy"));
    Panel_buy->hide();
}

// Interim entry points: the tournament window's own handling comes with the tournament window.
void TfrmTournament::Message_accepted() {
    qInfo() << "tournament" << Tourn_Index << "login not handled yet";
}
void TfrmTournament::Display_register() {}
