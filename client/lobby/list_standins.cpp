// STAND-INS (see list_standins.h): replaced by their owners' versions when the parts are joined.
#include "client/lobby/list_standins.h"

#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace standin {

QString Currency_create = QStringLiteral("XJQ");
qint64 TimeZone_Bias = -QDateTime::currentDateTime().offsetFromUtc();
QString ScreenName;

void Fit_Lobby_Columns(QTableView* view, QWidget* grid, const QString&) {
    if (!view || !grid) return;
    QHeaderView* h = view->horizontalHeader();
    int sum = 0, count = 0;
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c)) {
            sum += h->sectionSize(c);
            ++count;
        }
    if (count == 0) return;
    const int scroll = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int available = grid->width() - scroll / 2;
    if (sum == available) return;
    const int step = sum < available ? (available - sum) / count : -((sum - available) / count);
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c)) h->resizeSection(c, qMax(8, h->sectionSize(c) + step));
}

Waiting_Calls Last_Waiting;
void Show_Waiting(TfrmTable* table, bool on) {
    Last_Waiting.Table = table;
    Last_Waiting.Shown = on;
}
void Set_WaitingPosition(TfrmTable* table, int position) {
    Last_Waiting.Table = table;
    Last_Waiting.Position = position;
}
void Set_WaitingCount(TfrmTable* table, int count) {
    Last_Waiting.Table = table;
    Last_Waiting.Count = count;
}

QString Lobby_Text(const QString& key, const QString& lookedUp) {
    if (lookedUp != key) return lookedUp;
    static const QHash<QString, QString> texts = {
        {"SRingGame", "Ring Games"},
        {"STournament", "Tournaments"},
        {"SSitGo", "Sit & Go"},
        {"SFixLimit", "Fixed Limit"},
        {"SNoLimit", "No Limit"},
        {"SPotLimit", "Pot Limit"},
        {"SCreditsChk", "Real Money"},
        {"SFreeMoneyChk", "Play Money"},
        {"SPointsChk", "Points"},
        {"SPlayer", "Players"},
        {"SWaiting", "Waiting"},
        {"SRooms", "My Rooms"},
        {"SRules", "Game Info"},
        {"STournInfo", "Tournament"},
        {"STournaments", "My Tournaments"},
        {"sSViewGamesPlayType", "Currency"},
        {"sSViewGamesNameOfTable", "Table"},
        {"sSViewGamesNameOfGame", "Game"},
        {"sSViewGamesStakes", "Stakes"},
        {"sSViewGamesSeatsA", "Free Seats"},
        {"sSViewGamesSeated", "Seated"},
        {"sSViewGamesWaiting", "Waiting"},
        {"sSViewGamesAvgPot", "Avg. Pot"},
        {"sSViewGamesPlayersTable", "Status"},
        {"sSViewTournamentsTypeTournament", "Type"},
        {"sSViewTournamentsId", "Id"},
        {"sSViewTournamentsWaitingPlayers", "Date and Time"},
        {"sSViewTournamentsNameOfTournament", "Tournament"},
        {"sSViewTournamentsCurrPlay", "Players"},
        {"sSViewTournamentsFees", "Buy-in"},
        {"sSViewTournamentsStatus", "Status"},
        {"sSViewTournamentsLocked", "Access"},
        {"SNames", "Player"},
        {"SBalance", "Stack"},
        {"SNoPlayer", "#"},
        {"SWatingPlayer", "Player"},
        {"SRoomNo", "Room"},
        {"StournamentName", "Tournament"},
        {"SMinPlayers", "Min. players"},
        {"SMaxPlayers", "Max. players"},
        {"SMinByin", "Min. buy-in"},
        {"SMaxByin", "Max. buy-in"},
        {"SWatching", "Watching"},
        {"STournGame", "Game"},
        {"STournLocked", "Access"},
        {"STournminPlayer", "Min. players"},
        {"STournTimetoStart", "Starts in"},
        {"STournDataID", "Id"},
        {"STournStart", "Start"},
        {"sAnnounced", "Announced"},
        {"sRegistering", "Registering"},
        {"sSeating", "Seating"},
        {"sPlaying", "Playing"},
        {"sFinished", "Finished"},
        {"sDataWaiting1", "Waiting for"},
        {"sDataWaiting2", "players"},
        {"sRunning", "Running"},
        {"sSLocked", "Locked"},
        {"sSUnlocked", "Open"},
        {"SEmptyGameList", "There are no tables to show at the moment."},
        {"lobby_login_btn", "Login"},
        {"lobby_support_btn", "Support"},
        {"lobby_store_btn", "Store"},
        {"lobby_sharesocial_btn", "Share"},
        {"lobby_options1", "Options"},
        {"lobby_user", "My account"},
        {"lobby_handhistories", "Hand histories"},
        {"lobby_mnuZentaktour", "Take a tour"},
        {"sConnectionStatus", "Connection"},
    };
    return texts.value(key, lookedUp);
}

}  // namespace standin
