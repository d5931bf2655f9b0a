#include "client/tournament/tournament_form.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "client/dialogs/loading_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/window_registry.h"
#include "platform/window_messages.h"

TfrmTournament* frmTournament = nullptr;

TfrmTournament::TfrmTournament(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTournament"));
    setWindowTitle(QStringLiteral("Tournament"));
    setAttribute(Qt::WA_QuitOnClose, false);
    lTournNameValue = new QLabel(this);
    lTournNameValue->setObjectName(QStringLiteral("lTournNameValue"));
    lTournNameValue->setTextFormat(Qt::PlainText);
    lCurrBlindValue = new QLabel(this);
    lCurrBlindValue->setObjectName(QStringLiteral("lCurrBlindValue"));
    lCurrBlindValue->setTextFormat(Qt::PlainText);
    Login_Button = new QPushButton(this);
    Login_Button->setObjectName(QStringLiteral("Login_Button"));
    Panel_buy = new QWidget(this);
    Panel_buy->setObjectName(QStringLiteral("Panel_buy"));
    Panel_buy->hide();
    Timer_tourn_messages = new QTimer(this);
    Timer_tourn_messages->setObjectName(QStringLiteral("Timer_tourn_messages"));
}

void TfrmTournament::Message_gr_Tournament(const QStringList& words) {
    ++Lines_Count;
    Last_Words = words;
}

void TfrmTournament::Show_Requirements(bool show) {
    Requirements_Shown = show;
}

void TfrmTournament::FormShow() {
    Closed_From_Lobby = false;
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
}

void TfrmTournament::FormClose() {
    // Only hidden; the lobby marks it so it shows no more boxes.
    if (!lobby_form1) return;
    const int slot = lobby_form1->ListTournaments.indexOf(this);
    if (slot >= 0) platform::PostMessage(lobby_form1, WM_CLOSE_TOURN_LOBBY, quintptr(slot), 0);
}

void TfrmTournament::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TfrmTournament::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

// Interim entry points: the tournament window's own handling comes with the tournament window.
void TfrmTournament::Message_accepted() {
    qInfo() << "tournament" << Tourn_Index << "login not handled yet";
}
void TfrmTournament::Display_register() {}
