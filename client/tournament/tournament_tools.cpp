// The tournament window's tool-bar pages, its description link and its Share button.
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "client/services/shared_routines.h"
#include "client/tournament/tourn_lobby.h"
#include "client/tournament/tournament_form.h"

void TfrmTournament::Membership_buttonClick() {
    // With no lobby the click does nothing; the other two handlers also stop early when what they
    // need is absent.
    if (TTourn_Lobby* lobby = Tourn_Lobby()) lobby->Open_Membership_Page();
}

void TfrmTournament::spSkinStdLabelDescriptionClick() {
    // The tournament's page: Domain_name, PageShareTourneyLink and the id, encoded.
    if (state_.Tourn_Id.isEmpty() || state_.Share_Url.isEmpty()) return;
    Open_Web_Page(state_.Share_Url);
}

void TfrmTournament::spSkinBtnShareClick() {
    TTourn_Lobby* lobby = Tourn_Lobby();
    if (!lobby) return;
    // The button goes along with the texts and three links, all read from state_ at the moment of
    // the click.
    lobby->Share_Tournament(spSkinBtnShare, state_.Share_Tw_Handle(), state_.Share_Tw_Text(),
                            state_.Share_Url, state_.Share_Url_Tw, state_.Share_Url_Gp);
}

// Turns a left-button release on the description label into a click. Returning true ends that
// event here, so the label itself doesn't get it; everything else takes the base class's path.
bool TfrmTournament::eventFilter(QObject* watched, QEvent* e) {
    if (watched == spSkinStdLabelDescription && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        spSkinStdLabelDescriptionClick();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
