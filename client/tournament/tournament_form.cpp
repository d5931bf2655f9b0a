#include "client/tournament/tournament_form.h"

TfrmTournament* frmTournament = nullptr;

TfrmTournament::TfrmTournament(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTournament"));
    setWindowTitle(QStringLiteral("Tournament"));
}
