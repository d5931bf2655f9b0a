// Places, winnings and prizes; the start and the end of a tournament.
#include <QDateTime>
#include <algorithm>

#include "client/tournament/tourn_line_helpers.h"
#include "client/tournament/tournament_state.h"
#include "common/format_text.h"

using namespace tourn_detail;
using W = TTourn_Words;

// ---- results --------------------------------------------------------------------------------

void TTournament_State::No_Player_Pot(const W& w) {
    // Appends, so several such lines add up to a list. Words 4 and 6 are dressed as amounts of
    // money; word 5 goes in as it came.
    No_Player_Pot_List << Format_Text(fx_->Text(QStringLiteral("sNoPlayerPotMsg")),
                                      {Currency_Prefix + w.At(4) + Currency_Suffix, w.At(5),
                                       Currency_Prefix + w.At(6) + Currency_Suffix});
}

// Shows nothing itself: the exchanged amount and its items wait for the next Winnings line, which
// works them into the prize text and drops the pending mark.
void TTournament_State::Prize_Cashed(const W& w) {
    Result_Name = w.At(5);
    Cashed_Pending = true;
    Cashed_Cents = Cents_Of(w.At(6));
    Cashed_Amount = Cents_Text(Cashed_Cents);
    Cashed_Items.clear();
    // Each item brings its own leading blank, so the words a and b become " a b" and can follow
    // other text directly.
    for (int i = 7; i < w.Count(); ++i) Cashed_Items += u' ' + w.At(i);
}

// Like Prize_Cashed, this must come before the Winnings line it belongs to, since Winnings clears
// the pending mark at its end.
void TTournament_State::Prize_Award(const W& w) {
    Result_Name = w.At(5);
    Award_Pending = true;
    Award_Text = w.Join_From(6, QStringLiteral(" "));
}

void TTournament_State::Tie(const W& w) {
    // A word that is not a number gives 0, which Winnings reads as no tie. A count of 2 makes the
    // next two results shown at a table read as tied (2 to 1, 1 to 0) and the third as an ordinary
    // finish.
    Tie_Count = int(Tourn_Number(w.At(4)).value_or(0));
}

// Turns one player's result into texts for the open tables, using what Tie, Prize_Award,
// Prize_Cashed and Position left behind. With no table open just the out flag, the prize text and
// the pending marks change.
void TTournament_State::Winnings(const W& w) {
    // Another player's result says nothing of the player's own state.
    if (w.At(4) == fx_->Screen_Name()) Is_Out = true;
    // A result without a prize shows none, not the last player's.
    Prize_Text.clear();
    const QList<int> tables = fx_->Our_Tables();
    if (!tables.isEmpty()) {
        Result_Name = w.At(4);
        // The result line is not read for the place: it comes from the player's entry, where
        // Position or Info_Player stored it, and stays empty for an unknown player.
        const int i = Player_Of(Result_Name);
        Result_Position = i >= 0 ? Player_List[size_t(i)].Position : QString();
        QString place;
        if (Tie_Count < 1) {
            place = u' ' + fx_->Text(QStringLiteral("STourHasFinished")) + u' ';
            Own_Result_Text = u' ' + fx_->Text(QStringLiteral("STourYouHaveFinished")) + u' ';
        } else {
            --Tie_Count;
            place = u' ' + fx_->Text(QStringLiteral("STourIsTiedAtPosition")) + u' ';
            Own_Result_Text = u' ' + fx_->Text(QStringLiteral("STourYouAreTiedAtPosition")) + u' ';
        }
        const QString won = w.At(6);
        const qint64 wonCents = Cents_Of(won);
        // The word itself is compared, not its value in cents. A "0" means no money was won, yet
        // an award or an exchanged prize may still give a prize text.
        if (won != u"0") {
            Prize_Text = Amount_Text(wonCents);
            if (Award_Pending)
                Prize_Text = Format_Text(fx_->Text(QStringLiteral("STourAwardSAndS")),
                                         {Prize_Text, Award_Text});
            // Applied after the award, so its text wraps the one that already names the award. The
            // total adds both sums: 5000 cents won and 2000 exchanged show 7000.
            if (Cashed_Pending) {
                Prize_Text = Format_Text(fx_->Text(QStringLiteral("STourHasBeenExchangeForTotal")),
                                         {Prize_Text, Cashed_Items, Currency_Prefix, Cashed_Amount,
                                          Currency_Suffix, Currency_Prefix,
                                          Cents_Text(Cashed_Cents + wonCents), Currency_Suffix});
            }
        } else {
            if (Award_Pending) Prize_Text = Award_Text;
            if (Cashed_Pending)
                Prize_Text = QStringLiteral(". ") + Cashed_Items + u' ' +
                             fx_->Text(QStringLiteral("STourHasBeenExchangeFor")) + u' ' +
                             Currency_Prefix + Cashed_Amount + Currency_Suffix;
        }
        const bool me = Result_Name == fx_->Screen_Name();
        for (int slot : tables) {
            // Done at each table for any player's result; the bar and the result mark below are
            // for the player's own.
            fx_->Hide_PrePlay(slot);
            if (me) {
                // While this is set Tourn_Close does not start the closing timer, so the windows
                // stay up long enough for the result to be read.
                Result_Timer_On = true;
                fx_->Messages_Timer_Start();
                if (won != u"0" || Award_Pending || Cashed_Pending)
                    fx_->Table_Bar(slot, QStringLiteral("S"),
                                   Format_Text(fx_->Text(QStringLiteral("STourCongratulationYouWon")),
                                               {Result_Name, Own_Result_Text, Result_Position,
                                                Prize_Text}),
                                   false, 10);
                else
                    fx_->Table_Bar(
                        slot, QStringLiteral("E"),
                        Format_Text(fx_->Text(QStringLiteral("STourSorryYouLostAllYourChips")),
                                    {Result_Name, Result_Position}),
                        false, 10);
                // Tourn_Close looks at this mark and leaves the bar alone, so the close message
                // does not cover the player's own result.
                fx_->Set_Result_Shown(slot, true);
            }
            if (!fx_->Dealer_Text_Hidden())
                fx_->Table_Dealer_Chat(
                    slot, Result_Name,
                    won != u"0" || Award_Pending
                        ? place + Result_Position + fx_->Text(QStringLiteral("STourWinning")) + u' ' +
                              Prize_Text
                        : place + Result_Position);
        }
    }
    // Cleared even when no table was open; otherwise this player's award would be added to the
    // next player's result.
    Award_Pending = Cashed_Pending = false;
}

// Records a finishing place in three spots: the player's entry, the count of those still playing
// and the finishing grid. Winnings takes the place from the entry, so this line has to come first.
void TTournament_State::Position(const W& w) {
    --Players_Playing;
    Result_Name = w.At(4);
    const QString position = w.At(5);
    // An unknown player has no entry to update, but the count and the finishing grid still follow
    // the line.
    if (const int i = Player_Of(Result_Name); i >= 0) Player_List[size_t(i)].Position = position;
    // A position of "0" means no place yet, as in Info_Player, so it does not finish the player.
    if (Tourn_Type != u"GS" && Result_Name == fx_->Screen_Name() && position != u"0")
        Finished = true;
    // A Sit&Go's grid and count follow its places as a tournament's do.
    Set(TLabel::lbPlayingValue, QString::number(std::max(0, Players_Playing)));
    // The player's own row; a blank row only when the player has none, and then it gets the
    // name, so that the next position line does not take it again.
    int row = Finish_Row_Of(Result_Name, false);
    if (row < 0) row = Finish_Row_Of(Result_Name, true);
    if (row < 0) return;
    TFinish_Row& r = Finish_Rows[size_t(row)];
    if (r.Name != Result_Name) {
        r.Name = Result_Name;
        // The index finds rows by name, so giving a blank row a name leaves it out of date until
        // it is rebuilt.
        Reindex(Finish_Rows, finish_index_);
    }
    r.Position = Position_Of(position);
    // Told last, when name and place are both in the row, so the grid does not draw a half-filled
    // one.
    Notify_Change(TGrid::Finish, row);
}

void TTournament_State::Tourn_Start(const W&) {
    Show(TLabel::lbPlaying, true);
    Show(TLabel::lbPlayingValue, true);
    // From here on Info_Table no longer arms the seat timer for a table it is told about; the
    // timer already running is stopped below.
    Started = true;
    Is_Out = FinIfOut();
    Refresh_Join_Button(false);
    Seat_Timer_On = false;
    // The player may have no table open yet, and then there is no seat choice or panel to take
    // away.
    if (const int table = Our_Table(); table >= 0) {
        TTourn_Table_Setup s;
        s.Seat_Choice = false;
        s.Bind = false;
        fx_->Setup_Table(table, s);
        fx_->Hide_Tournament_Panel(table);
    }
    if (Tourn_Type == u"GM") Set(TLabel::lbTournStartValue, fx_->Text(QStringLiteral("STourStarted")));
}

void TTournament_State::Abort(const W&) {
    // Registered has to be read before it is cleared below, or the tournament would stay in the
    // player's own list.
    if (Registered) fx_->Remove_MyTournament(Tourn_Id);
    fx_->Box(QStringLiteral("Information"),
             Format_Text(fx_->Text(QStringLiteral("SSorryTheTournamentHasBeenAborted")),
                         {Tourn_Id, fx_->Designation()}));
    for (TLabel l : {TLabel::Label_reg_left, TLabel::Label_tourn_Left}) {
        Set(l, fx_->Text(QStringLiteral("tour_tourn_aborted")));
        Show(l, true);
    }
    // The button goes as well as the flag, so an aborted tournament offers no new registration.
    Register_Visible = false;
    Registered = false;
    Count_Down_On = false;
    fx_->Count_Down_Running(false);
    Init_Grid_Total_New();
}

void TTournament_State::Cancel(const W&) {
    QString refund;
    if (Registered) {
        // The sentence about buy-in and fees is for registered players; for the others it stays
        // empty and the message carries just the id.
        refund = fx_->Text(QStringLiteral("STheBuyInAndFeesForThisTournament"));
        fx_->Remove_MyTournament(Tourn_Id);
    }
    fx_->Box(QStringLiteral("Information"),
             Format_Text(fx_->Text(QStringLiteral("SSorryThereWereNotEnoughPlayersRe")),
                         {Tourn_Id, refund}));
    Close_Pending = true;
    for (TLabel l : {TLabel::Label_reg_left, TLabel::Label_tourn_Left}) {
        Set(l, fx_->Text(QStringLiteral("tour_tourn_cancelled")));
        Show(l, true);
    }
    Register_Visible = false;
    Registered = false;
    // The window closes at the end of the line: it has left the tournament.
    Has_Left = true;
    Count_Down_On = false;
    fx_->Count_Down_Running(false);
    Init_Grid_Total_New();
}

// Ends the tournament in a fixed order: timers first, then tables and players, then the closing
// message. The message is built from Result_Name and Prize_Text as earlier lines left them, so
// those two are not cleared here.
void TTournament_State::Tourn_Close(const W&) {
    if (Registered) fx_->Remove_MyTournament(Tourn_Id);
    // A player busted earlier is still registered: his windows close as everyone's do, once
    // his own result has had its time.
    if (!Result_Timer_On) {
        // Set back before the timer starts, so the wait is counted from this line and not from an
        // earlier run.
        Close_Ticks = 0;
        fx_->Close_Timer_Running(true);
    }
    Tables_Opened = 0;
    Table_Name.clear();
    Init_Grid_Tables_new();
    Init_Grid_Players_new();
    Player_List.clear();
    // Player_List was emptied just before, and positions kept here would refer to entries that are
    // gone.
    player_index_.clear();
    Table_List.clear();
    On_Break = Seat_Timer_On = Registered = false;
    Has_Left = true;
    // Built before the tables are visited because both the GS and the other branch show it, and
    // kept in a member for the result timer to show later.
    Close_Message = Format_Text(fx_->Text(QStringLiteral("SFirstTourWon")),
                                {Result_Name, Result_Name, Prize_Text});
    // Table_List is already empty here, so the window is found by the name Table_Close remembered.
    // That name is empty when no known table was closed, and then no window is touched.
    if (const int slot = fx_->Table_Slot_Of(Last_Table_Name); slot >= 0 && !Last_Table_Name.isEmpty()) {
        fx_->Front_Tournament_Panel(slot);
        TTourn_Table_Setup s;
        s.Round_Text = QString();
        s.Bind = false;
        fx_->Setup_Table(slot, s);
    }
    // The tournament is over whatever its tables show.
    Count_Down_On = false;
    fx_->Count_Down_Running(false);
    // Other types return from inside this block; the code after it is for GS, which has one table
    // of its own to tell.
    if (Tourn_Type != u"GS") {
        for (TLabel l : {TLabel::Label_reg_left, TLabel::Label_tourn_Left}) {
            Set(l, fx_->Text(QStringLiteral("tour_tourn_closed")));
            Show(l, true);
        }
        Register_Visible = false;
        Texts_Dirty = true;
        for (int slot : fx_->Our_Tables()) {
            // Winnings marks all the player's open tables together for his own result, so the
            // first marked one ends the loop and the result bars stay.
            if (fx_->Result_Shown(slot)) return;
            fx_->Table_Bar(slot, QStringLiteral("I"), Close_Message, false, 10);
        }
        return;
    }
    // The player's own result stays until the result timer shows the close message.
    if (const int table = Our_Table();
        table >= 0 && !fx_->Tournament_Panel_Visible(table) && !fx_->Result_Shown(table))
        fx_->Table_Bar(table, QStringLiteral("S"), Close_Message, false, 10);
}
